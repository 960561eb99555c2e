// The word bank ("wordbank_<lang>.json"). Rows out of shape are dropped, so the kept rows written
// back as rows decode to the same bank; the index points at entries of its own lower-cased word.
// The common file is read from the parser's events, and the same text after a byte-order mark
// (which the quick reader declines) on a document tree: both keep the same rows or fail alike.
#include <string>
#include <variant>

#include "core/text/UnicodeText.h"
#include "core/vocabulary/WordBank.h"
#include "fuzz/FuzzChecks.h"

using namespace quendal;

namespace {

bool same(const WordBank &a, const WordBank &b)
{
    return a.source() == b.source() && a.areas() == b.areas() && a.entries() == b.entries() && a.index() == b.index();
}

void readersAgree(std::string_view text)
{
    if (!text.empty() && static_cast<unsigned char>(text.front()) == 0xEF)
        return; // a second mark would be a fault of its own
    const auto outcome = [](std::string_view input) -> std::variant<WordBank, json::DecodeError> {
        try {
            return WordBank::fromData(input, "wordbank.json");
        } catch (const json::DecodeError &e) {
            return e;
        }
    };
    const auto events = outcome(text);
    const auto tree = outcome("\xEF\xBB\xBF" + std::string(text));
    fuzz::check(events.index() == tree.index(), "the event and tree readers disagree on refusing");
    if (const auto *bank = std::get_if<WordBank>(&events)) {
        fuzz::check(same(*bank, std::get<WordBank>(tree)), "the event and tree readers keep other rows");
        return;
    }
    // A syntax error names its byte, which the mark moves; the key path and any other problem agree.
    const auto &a = std::get<json::DecodeError>(events), &b = std::get<json::DecodeError>(tree);
    fuzz::check(a.path() == b.path() && (a.path().empty() || a.problem() == b.problem()),
                "the event and tree readers fail differently");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto decode = [](std::string_view text) { return WordBank::fromData(text, "wordbank.json"); };
    const auto write = [](const WordBank &bank) {
        json::Json rows = json::Json::array();
        for (const auto &e : bank.entries())
            rows.push_back(json::Json::array({e.word, e.level, e.areas, e.rank, e.hasClip ? 1 : 0, e.ipa.value_or("")}));
        return json::Json{{"source", bank.source()}, {"areas", bank.areas()}, {"words", std::move(rows)}};
    };
    readersAgree(fuzz::text(data, size));
    const auto bank = fuzz::writtenBackDecodesSame(fuzz::text(data, size), decode, write, same);
    if (!bank)
        return 0;
    for (const auto &[lower, at] : bank->index()) {
        fuzz::check(at < bank->entries().size(), "the index points past the entries");
        fuzz::check(text::toLower(bank->entries()[at].word) == lower, "the index names another word");
    }
    return 0;
}
