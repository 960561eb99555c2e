// A pasted AI-chat answer. The parser never fails: any exception is a fault. Every item it
// returns has a word of one line, no word comes twice (in any case), and reading the same text
// twice gives the same items.
#include <unordered_set>

#include "core/text/UnicodeText.h"
#include "core/wordimport/WordImport.h"
#include "fuzz/FuzzChecks.h"

using namespace quendal;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = fuzz::text(data, size);
    std::vector<WordImport::Item> items;
    try {
        items = WordImport::parse(text);
    } catch (const std::exception &e) {
        fuzz::fail(std::string("the tolerant parser threw: ") + e.what());
    }
    std::unordered_set<std::string> seen;
    for (const auto &item : items) {
        fuzz::check(!item.word.empty(), "an imported item without a word");
        fuzz::check(item.word.find('\n') == std::string::npos, "a word across lines");
        fuzz::check(seen.insert(text::toLower(item.word)).second, "a word imported twice");
    }
    fuzz::check(WordImport::parse(text) == items, "the same answer read twice gave different items");
    return 0;
}
