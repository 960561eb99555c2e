// Bytes read from an installed dictionary: as an index, as a dictzip header and as an entry. A
// refusal is a DictionaryError, never another exception. The binary search finds in a sorted
// index exactly the lines a scan finds; an entry's translation is one trimmed line.
#include <algorithm>
#include <vector>

#include "core/dictionary/DictEntry.h"
#include "core/dictionary/DictIndex.h"
#include "core/dictionary/DictionaryError.h"
#include "core/dictionary/DictzipLayout.h"
#include "fuzz/FuzzChecks.h"

using namespace quendal;

namespace {

// Gives the same bytes to three checks in turn, for the index, the dictzip header and the entry.
// The index and header checks run their decoders through refused, which turns a DictionaryError
// into true and stops the run on any other standard exception. The index check sorts the input's
// own lines first, so that arbitrary bytes still give the search an ordered index to work on.
template <class F> bool refused(F &&decode)
{
    try {
        decode();
        return false;
    } catch (const DictionaryError &) {
        return true;
    } catch (const std::exception &e) {
        fuzz::fail(std::string("exception other than DictionaryError escaped: ") + e.what());
    }
}

// A line without a tab is its own headword, since substr then takes it whole.
std::string_view headwordOf(std::string_view line) { return line.substr(0, line.find('\t')); }

void checkSearch(std::string_view text)
{
    // Either verdict is fine here; only an exception of another type counts.
    refused([&] { DictIndex::checkShape(text); });
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        // A last line without a newline gives npos, which min turns into the text's end: "a\nb"
        // yields "a" and "b".
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        if (line.find('\r') == std::string_view::npos)
            lines.push_back(line);
        at = end + 1;
    }
    // Stable, so lines sharing a headword keep one order in both the scan and the joined text.
    std::stable_sort(lines.begin(), lines.end(),
                     [](std::string_view a, std::string_view b) { return headwordOf(a) < headwordOf(b); });
    std::string sorted;
    for (const std::string_view line : lines)
        sorted.append(line).append("\n");

    // Each key scans every line, so at most eight keys are tried per input.
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 8); ++i) {
        const std::string_view key = headwordOf(lines[i]);
        std::vector<DictIndexEntry> scanned;
        // The limit is tested before decoding, so a bad line past kMaxMatches cannot make the scan
        // refuse.
        const bool scanRefused = refused([&] {
            for (const std::string_view line : lines)
                if (headwordOf(line) == key && scanned.size() < DictIndex::kMaxMatches)
                    scanned.push_back(DictIndex::decodeLine(line));
        });
        std::vector<DictIndexEntry> found;
        const bool findRefused = refused([&] { found = DictIndex::find(sorted, key); });
        fuzz::check(scanRefused == findRefused, "search and scan disagree on refusing");
        if (!findRefused)
            fuzz::check(found == scanned, "search found other lines than a scan");
    }
}

void checkLayout(std::string_view bytes)
{
    DictzipLayout layout;
    if (refused([&] { layout = DictzipLayout::fromHeader(bytes, bytes.size()); }))
        return;
    fuzz::check(!layout.chunks.empty() && layout.chunkLength > 0, "a layout without chunks");
    for (std::size_t i = 1; i < layout.chunks.size(); ++i)
        fuzz::check(layout.chunks[i].start == layout.chunks[i - 1].start + layout.chunks[i - 1].size, "chunks not contiguous");
    const std::uint64_t end = layout.chunks.back().start + layout.chunks.back().size;
    // Between 8 and 24 bytes may follow the chunks: if they end at 100, the size must be 108 to
    // 124.
    fuzz::check(end + 8 <= bytes.size() && bytes.size() <= end + 8 + 16, "chunks not ending near the trailer");
}

void checkEntry(std::string_view text)
{
    // Called without refused, so an exception of any type ends the run.
    const DictEntry entry = DictEntry::decode(text);
    fuzz::check(entry.headword.find('\n') == std::string::npos, "a headword across lines");
    if (!entry.translation)
        return;
    const std::string &translation = *entry.translation;
    fuzz::check(!translation.empty(), "an empty translation");
    fuzz::check(translation.find_first_of("\n\t") == std::string::npos, "a translation across lines");
    // front and back need the non-empty text checked above.
    fuzz::check(translation.front() != ' ' && translation.back() != ' ', "a translation not trimmed");
    fuzz::check(translation.find_first_of(",;") == std::string::npos, "more than one translation");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes = fuzz::text(data, size);
    checkSearch(bytes);
    checkLayout(bytes);
    checkEntry(bytes);
    return 0;
}
