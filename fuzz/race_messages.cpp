// The race protocol from the server's side: a frame decoded as a message (with its tolerant
// race definition) and a definition decoded alone. The first byte picks which. What decodes
// writes back to text that decodes to the same written keys.
#include <cstdint>
#include <string>

#include "core/race/RaceFrameReader.h"
#include "core/race/RaceMessage.h"
#include "fuzz/FuzzChecks.h"

using namespace quendal;

namespace {

bool sameWritten(const RaceMessage &a, const RaceMessage &b) { return a.toJson() == b.toJson(); }

void message(std::string_view text)
{
    const auto read = fuzz::decodedOrRefused([&] { return RaceMessage::fromText(text); });
    if (read) {
        fuzz::check(!(read->definition && read->definitionBroken), "a message with a definition is marked broken");
        fuzz::writtenBackDecodesSame(
            text, [](std::string_view t) { return RaceMessage::fromText(t); },
            [](const RaceMessage &m) { return m.toJson(); }, sameWritten);
    }
    // The reader agrees with the decoder and warns only about what it drops.
    RaceFrameReader reader;
    const RaceFrameReader::Result result = reader.read(text);
    fuzz::check(result.message.has_value() == read.has_value(), "the frame reader and the decoder disagree");
    fuzz::check(result.warning.has_value() != read.has_value(), "a warning for a readable frame, or none for a dropped one");
}

void definition(std::string_view text)
{
    fuzz::writtenBackDecodesSame(
        text, [](std::string_view t) { return RaceDefinition::fromText(t); },
        [](const RaceDefinition &d) { return d.toJson(); },
        [](const RaceDefinition &a, const RaceDefinition &b) { return a.toJson() == b.toJson(); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text = fuzz::text(data + 1, size - 1);
    if (data[0] % 2 == 0)
        message(text);
    else
        definition(text);
    return 0;
}
