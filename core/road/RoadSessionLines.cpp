/*
 * Builds the text lines that describe a road session's events, one function per event. Each
 * function depends only on its arguments and returns a new string; writing the line out is left to
 * the caller. Words and answers named as quoted are inserted as they come, so the caller adds the
 * quotes. Gate indexes come in from zero and are printed from one. Small helpers keep gate heads
 * and numbers alike across the lines.
 */
#include "core/road/RoadSessionLines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace quendal::RoadSessionLines {
namespace {

std::string gateLine(std::string_view head, int index, std::optional<RoadPhase> phase)
{
    // Index 0 prints as gate 1, and a missing phase as "-", so the brackets are never empty.
    return std::string(head) + std::to_string(index + 1) + " (" +
           (phase ? std::string(rawValue(*phase)) : std::string("-")) + ")";
}

} // namespace

std::string tempo(float rate)
{
    std::array<char, 32> buffer{};
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // 0.8f gives "0.8" and not a long tail of digits.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rate);
    std::string text = error == std::errc() ? std::string(buffer.data(), end) : std::string("?");
    // A whole tempo gets a decimal part, so 1 becomes "1.0". Text with a point or an exponent
    // stays as it is, and so do infinity and NaN.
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
    // Takes the phase the pause began in, as paused does, so the two lines of one pause carry the
    // same bracket.
    return gateLine("road: resume at gate ", index, pausedFrom);
}

std::string armedFor(RoadGateMode mode, std::string_view quotedAnswer)
{
    return "road: armed for " + std::string(rawValue(mode)) + " " + std::string(quotedAnswer);
}

std::string armedAfterReference(double milliseconds)
{
    std::array<char, 32> buffer{};
    // Rounding first sends halves away from zero: 412.5 gives 413, where formatting alone would
    // give 412. A number too long for the buffer prints as "?".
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
    // An empty summary means that there was nothing to report and prints as "ok".
    return "road: selftest " + std::string(quotedWord) + " " + (summary.empty() ? std::string("ok") : std::string(summary));
}

namespace {

std::string fixed(double value, int digits)
{
    std::array<char, 64> buffer{};
    const int n = std::snprintf(buffer.data(), buffer.size(), "%.*f", digits, value);
    // snprintf returns the length the full text would have had, even when it was cut. The cap of
    // 63 keeps the string inside the buffer and leaves out the closing zero.
    return n > 0 ? std::string(buffer.data(), std::size_t(std::min<int>(n, int(buffer.size()) - 1))) : std::string("?");
}

// A level as a whole number, the fraction dropped.
std::string wholeDBFS(double level) { return std::isfinite(level) ? std::to_string(long(std::trunc(level))) : "?"; }

// The common head of the heard and verdict lines, so that both name a gate in the same way.
std::string gateWord(std::string_view levelId, int index, std::string_view quotedWord)
{
    return "road: " + std::string(levelId) + " gate " + std::to_string(index + 1) + " " + std::string(quotedWord);
}

} // namespace

std::string quality(std::string_view quotedWord, std::string_view quality, double seconds, double speechLevelDBFS)
{
    // Seconds are rounded to two digits but the level is cut towards zero: 1.238 and -23.9 print
    // as "1.24 s" and "-23 dBFS".
    return "road: " + std::string(quotedWord) + " quality " + std::string(quality) + " (" + fixed(seconds, 2) +
           " s, level " + wholeDBFS(speechLevelDBFS) + " dBFS)";
}

std::string heard(std::string_view levelId, int index, std::string_view quotedWord, double seconds)
{
    return gateWord(levelId, index, quotedWord) + " heard (" + fixed(seconds, 2) + " s)";
}

std::string assessmentFailed(std::string_view quotedWord) { return "road: " + std::string(quotedWord) + " assessment failed"; }

std::string articleHeard(std::string_view quotedAnswer, std::string_view article)
{
    return "road: " + std::string(quotedAnswer) + " article heard '" + std::string(article) + "'";
}

std::string verdict(std::string_view levelId, int index, std::string_view quotedWord, double seconds, bool passed,
                    std::string_view flaggedSound, const std::vector<TakePhone> &phones, double jobSeconds)
{
    std::string list;
    for (const TakePhone &p : phones) {
        if (!list.empty())
            list += ' ';
        list += p.phoneClass + ":" + std::string(rawValue(p.verdict));
        // The score follows in brackets only where the phone has one, so a missing score can't be
        // mistaken for 0.0.
        if (p.gop)
            list += "(" + fixed(*p.gop, 1) + ")";
    }
    return gateWord(levelId, index, quotedWord) + " " + fixed(seconds, 2) + " s -> " +
           (passed ? std::string("open") : "blocked " + std::string(flaggedSound)) + " [" + list + "] in " +
           fixed(jobSeconds, 2) + " s";
}

std::string nothingHeard(std::string_view quotedWord, double noiseDBFS)
{
    return "road: " + std::string(quotedWord) + " nothing heard (noise " + wholeDBFS(noiseDBFS) + " dBFS)";
}

std::string softPass(std::string_view quotedWord, int tries)
{
    return "road: soft pass " + std::string(quotedWord) + " after " + std::to_string(tries) + " tries";
}

std::string drill(std::string_view quotedWord, const std::vector<std::string> &classes, bool passed,
                  const std::optional<std::vector<TakePhone>> &result)
{
    std::string syllable;
    for (const auto &c : classes)
        syllable += c;
    std::string list;
    // A missing result is treated like an empty one and prints "[]". The loop itself keeps the
    // temporary vector alive until it ends.
    for (const TakePhone &p : result.value_or(std::vector<TakePhone>{})) {
        if (!list.empty())
            list += ' ';
        list += p.phoneClass + ":" + std::string(rawValue(p.verdict));
    }
    return "road: drill " + std::string(quotedWord) + " syllable " + syllable + " -> " + (passed ? "ok" : "again") +
           " [" + list + "]";
}

std::string microphoneStalled(RoadPhase phase, std::string_view recorderState, int recoveries)
{
    return "road: microphone stalled in " + std::string(rawValue(phase)) + " (recorder " + std::string(recorderState) +
           ", recoveries " + std::to_string(recoveries) + ")";
}

std::string interruption() { return "road: interruption"; }

// The reason is printed as the bare number it came as.
std::string routeChanged(unsigned reason) { return "road: audio route changed (" + std::to_string(reason) + ")"; }

std::string finished(std::string_view levelId, int stars, int skips, int bestStreak)
{
    // The totals are printed as handed in; nothing is counted or limited here.
    return "road: " + std::string(levelId) + " finished, stars " + std::to_string(stars) + ", skips " +
           std::to_string(skips) + ", best streak " + std::to_string(bestStreak);
}

} // namespace quendal::RoadSessionLines
