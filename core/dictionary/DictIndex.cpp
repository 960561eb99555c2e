/*
 * Searches the text of a dictionary index in place and decodes the lines it finds. The search
 * halves a byte range rather than a list of lines, since lines differ in length, then walks
 * forward over the equal headwords and decodes those. It relies on the bytewise order of the
 * lines. Returned headwords are views into the text passed in, so that text must outlive the
 * entries.
 */
#include "core/dictionary/DictIndex.h"

#include <string>

#include "core/dictionary/DictionaryError.h"

namespace quendal::DictIndex {

namespace {

int digitValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

std::string_view withoutCarriageReturn(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::string_view headwordOf(std::string_view line)
{
    // A line without a tab counts as headword in full, so comparing a malformed line does not
    // throw; its carriage return is then still attached, hence the stripping at the callers.
    return line.substr(0, line.find('\t'));
}

// The line that holds byte `at`, found between `from` (a line start) and the end.
std::string_view lineAt(std::string_view index, std::size_t from, std::size_t at, std::size_t &start)
{
    start = at;
    // When `at` is itself a line break, this walks back to the start of the line which that break
    // ends.
    while (start > from && index[start - 1] != '\n')
        --start;
    const std::size_t end = index.find('\n', start);
    return index.substr(start, (end == std::string_view::npos ? index.size() : end) - start);
}

} // namespace

std::uint64_t decodeNumber(std::string_view digits)
{
    // Ten digits are 60 bits: more cannot be a byte count of a real file.
    if (digits.empty() || digits.size() > 10)
        throw DictionaryError("index number of " + std::to_string(digits.size()) + " digits");
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = digitValue(c);
        if (digit < 0)
            throw DictionaryError("index number with a character outside base 64");
        // "Bk" gives 1, then 1 * 64 + 36 = 100.
        value = value * 64 + std::uint64_t(digit);
    }
    return value;
}

DictIndexEntry decodeLine(std::string_view line)
{
    line = withoutCarriageReturn(line);
    const std::size_t first = line.find('\t');
    if (first == std::string_view::npos)
        throw DictionaryError("index line without an offset");
    const std::size_t second = line.find('\t', first + 1);
    if (second == std::string_view::npos)
        throw DictionaryError("index line without a length");
    // The third tab is optional: without one the length runs to the end of the line.
    std::size_t third = line.find('\t', second + 1);
    if (third == std::string_view::npos)
        third = line.size();
    return {line.substr(0, first), decodeNumber(line.substr(first + 1, second - first - 1)),
            decodeNumber(line.substr(second + 1, third - second - 1))};
}

std::vector<DictIndexEntry> find(std::string_view index, std::string_view key)
{
    // Invariant: `low` is a line start; every line before it sorts below the key, and no line
    // from `high` on is the first one that does not.
    std::size_t low = 0;
    std::size_t high = index.size();
    while (low < high) {
        std::size_t start = 0;
        const std::string_view line = lineAt(index, low, low + (high - low) / 2, start);
        // Both branches shrink the range: `start` lies below `high`, and the next line starts
        // beyond the midpoint. With two 6-byte lines "a…" and "b…" and the key "b", the midpoint 6
        // sets `high` to 6, then the midpoint 3 sets `low` to 6.
        if (withoutCarriageReturn(headwordOf(line)) < key)
            low = start + line.size() + 1;
        else
            high = start;
    }
    std::vector<DictIndexEntry> found;
    while (low < index.size() && found.size() < kMaxMatches) {
        std::size_t end = index.find('\n', low);
        if (end == std::string_view::npos)
            end = index.size();
        const std::string_view line = index.substr(low, end - low);
        if (withoutCarriageReturn(headwordOf(line)) != key)
            break;
        found.push_back(decodeLine(line));
        low = end + 1;
    }
    return found;
}

void checkShape(std::string_view index)
{
    if (index.empty())
        throw DictionaryError("empty index");
    if (index.back() != '\n')
        throw DictionaryError("index cut off in its last line");
    // The final break is dropped so that rfind() meets the one before the last line. An index of a
    // single line has none, and that line is decoded twice.
    const std::string_view body = index.substr(0, index.size() - 1);
    decodeLine(body.substr(0, body.find('\n')));
    const std::size_t lastBreak = body.rfind('\n');
    decodeLine(lastBreak == std::string_view::npos ? body : body.substr(lastBreak + 1));
}

} // namespace quendal::DictIndex
