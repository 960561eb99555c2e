// The word bank ("wordbank_<lang>.json"). Rows out of shape are dropped, so the kept rows written
// back as rows decode to the same bank; the index points at entries of its own lower-cased word.
#include "core/text/UnicodeText.h"
#include "core/vocabulary/WordBank.h"
#include "fuzz/FuzzChecks.h"

using namespace quendal;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto decode = [](std::string_view text) { return WordBank::fromData(text, "wordbank.json"); };
    const auto write = [](const WordBank &bank) {
        json::Json rows = json::Json::array();
        for (const auto &e : bank.entries())
            rows.push_back(json::Json::array({e.word, e.level, e.areas, e.rank, e.hasClip ? 1 : 0, e.ipa.value_or("")}));
        return json::Json{{"source", bank.source()}, {"areas", bank.areas()}, {"words", std::move(rows)}};
    };
    const auto same = [](const WordBank &a, const WordBank &b) {
        return a.source() == b.source() && a.areas() == b.areas() && a.entries() == b.entries();
    };
    const auto bank = fuzz::writtenBackDecodesSame(fuzz::text(data, size), decode, write, same);
    if (!bank)
        return 0;
    for (const auto &[lower, at] : bank->index()) {
        fuzz::check(at < bank->entries().size(), "the index points past the entries");
        fuzz::check(text::toLower(bank->entries()[at].word) == lower, "the index names another word");
    }
    return 0;
}
