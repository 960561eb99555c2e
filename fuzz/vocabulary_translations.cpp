// A translation file of the vocabulary ("vocab_<code>.json"): word → [translation, example?, …].
// Decoded translations written back in that shape decode to the same translations.
#include "core/vocabulary/TranslationFile.h"
#include "fuzz/FuzzChecks.h"

using namespace quendal;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto decode = [](std::string_view text) { return TranslationFile::read(text, "vocab_xx.json"); };
    const auto write = [](const WordMap<Translation> &translations) {
        json::Json doc = json::Json::object();
        for (const auto &[word, t] : translations) {
            json::Json texts = json::Json::array({t.word});
            if (t.example)
                texts.push_back(*t.example);
            doc[word] = std::move(texts);
        }
        return doc;
    };
    fuzz::writtenBackDecodesSame(fuzz::text(data, size), decode, write);
    return 0;
}
