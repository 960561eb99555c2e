// Bytes as a hyphenation pattern file, read by our loader and by libhyphen's own: the same
// structure state by state, the same usable/unusable verdict and the same points for a handful
// of words (some made of the file's own first patterns, so that they meet its states).
#include <string>
#include <vector>

#include "core/visuals/HyphenPatternLoader.h"
#include "core/visuals/LibhyphenHyphenator.h"
#include "fuzz/FuzzChecks.h"
#include "tests/support/LibhyphenReference.h"

using namespace quendal;

namespace {

// The letters of the first few pattern lines (digits dropped, up to a replacement's slash).
std::vector<std::string> wordsOfFirstPatterns(std::string_view bytes)
{
    std::vector<std::string> words;
    std::size_t at = bytes.find('\n');
    while (at != std::string_view::npos && words.size() < 4) {
        const std::size_t end = bytes.find('\n', at + 1);
        const std::string_view line = bytes.substr(at + 1, end == std::string_view::npos ? std::string_view::npos : end - at - 1);
        std::string word;
        for (char c : line.substr(0, line.find('/')))
            if ((c < '0' || c > '9') && c != '.' && c != '\r')
                word.push_back(c);
        if (!word.empty())
            words.push_back(std::move(word));
        at = end;
    }
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes = fuzz::text(data, size);
    const auto ours = HyphenPatterns::parse(bytes);
    const auto oursHyphenator = LibhyphenHyphenator::fromDictionary(bytes);
    // libhyphen's loader or its hyphenation writes out of bounds with these: not asked.
    if (!ours->safeToHyphenate()) {
        fuzz::check(oursHyphenator == nullptr, "a dictionary libhyphen would overrun is usable");
        return 0;
    }

    const auto theirs = hyphenreference::loadWithLibhyphen(bytes);
    fuzz::check(theirs != nullptr, "libhyphen loaded nothing");
    const std::string difference = hyphenreference::firstDifference(*ours->dictionary(), *theirs);
    if (!difference.empty())
        fuzz::fail("the loaders disagree: " + difference);

    const auto theirsHyphenator = LibhyphenHyphenator::fromLoadedDictionary(theirs);
    fuzz::check((oursHyphenator == nullptr) == (theirsHyphenator == nullptr), "the loaders disagree on usable");
    if (oursHyphenator == nullptr)
        return 0;
    std::vector<std::string> words = wordsOfFirstPatterns(bytes);
    for (const char *word : {"Schifffahrt", "Kinder-garten", "abcabc", "geht's", "ü–ü"})
        words.emplace_back(word);
    for (const std::string &word : words)
        fuzz::check(hyphenreference::pointsOverlookingLeaks(*oursHyphenator, word)
                        == hyphenreference::pointsOverlookingLeaks(*theirsHyphenator, word),
                    "other points for a word");
    return 0;
}
