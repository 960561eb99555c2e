#include "core/road/RoadSessionLines.h"

#include <array>
#include <charconv>
#include <cmath>

namespace quendal::RoadSessionLines {
namespace {

std::string gateLine(std::string_view head, int index, std::optional<RoadPhase> phase)
{
    return std::string(head) + std::to_string(index + 1) + " (" +
           (phase ? std::string(rawValue(*phase)) : std::string("-")) + ")";
}

} // namespace

std::string tempo(float rate)
{
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rate);
    std::string text = error == std::errc() ? std::string(buffer.data(), end) : std::string("?");
    if (std::isfinite(rate) && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string start(std::string_view levelId, std::string_view zone, std::size_t gates, bool assessable, float rate)
{
    return "road: start " + std::string(levelId) + " in " + std::string(zone) + " (" + std::to_string(gates) +
           " gates, " + (assessable ? "assess" : "listen") + ", tempo " + tempo(rate) + "×)";
}

std::string recorderDidNotStart(std::string_view state)
{
    return "road: recorder did not start (" + std::string(state) + ")";
}

std::string paused(int index, std::optional<RoadPhase> pausedFrom)
{
    return gateLine("road: paused at gate ", index, pausedFrom);
}

std::string resumed(int index, std::optional<RoadPhase> pausedFrom)
{
    return gateLine("road: resume at gate ", index, pausedFrom);
}

std::string armedFor(RoadGateMode mode, std::string_view quotedAnswer)
{
    return "road: armed for " + std::string(rawValue(mode)) + " " + std::string(quotedAnswer);
}

std::string armedAfterReference(double milliseconds)
{
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::round(milliseconds),
                                            std::chars_format::fixed, 0);
    const std::string ms = error == std::errc() ? std::string(buffer.data(), end) : std::string("?");
    return "road: armed " + ms + " ms after the reference";
}

std::string voiceIpa(std::string_view quotedWord) { return "voice: IPA for " + std::string(quotedWord); }

std::string skip(std::string_view quotedWord, int heartsLeft)
{
    return "road: skip " + std::string(quotedWord) + " hearts left " + std::to_string(heartsLeft);
}

std::string renderFailed(std::string_view quotedWord)
{
    return "road: voice render failed for " + std::string(quotedWord) + ", using live voice";
}

std::string selftest(std::string_view quotedWord, std::string_view summary)
{
    return "road: selftest " + std::string(quotedWord) + " " + (summary.empty() ? std::string("ok") : std::string(summary));
}

} // namespace quendal::RoadSessionLines
