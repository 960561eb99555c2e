// The pronunciation lexicon ("lexicon_<lang>.json"). Keys are composed while loading, so the
// loaded words written out again load unchanged.
#include "core/lexicon/Lexicon.h"
#include "fuzz/FuzzChecks.h"

using namespace quendal;

// Decodes a lexicon, writes its source, words and spellings into a new document and requires that
// to decode to an equal lexicon.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto decode = [](std::string_view text) { return Lexicon::decode(text, "lexicon.json"); };
    const auto write = [](const Lexicon &lexicon) {
        json::Json words = json::Json::object();
        for (const auto &[key, phones] : lexicon.words)
            words[key] = phones;
        json::Json file{{"source", lexicon.source}, {"words", std::move(words)}};
        // The "spellings" key is written only when there are some, so a lexicon without them must
        // decode the same with the key absent.
        if (!lexicon.spellings.empty()) {
            json::Json spellings = json::Json::object();
            for (const auto &[key, phones] : lexicon.spellings)
                spellings[key] = phones;
            file["spellings"] = std::move(spellings);
        }
        return file;
    };
    fuzz::writtenBackDecodesSame(fuzz::text(data, size), decode, write);
    return 0;
}
