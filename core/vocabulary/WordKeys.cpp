/*
 * Normalises word text: one function lower-cases it, the other strips white space from both ends.
 * Both work on ASCII bytes directly and turn to the Unicode helpers only when they meet a byte of
 * 0x80 or above. The trimmed result is a view into the caller's text, so it is valid no longer
 * than that text.
 */
#include "core/vocabulary/WordKeys.h"

#include <algorithm>

#include "core/text/UnicodeText.h"

namespace quendal {
namespace {

bool isAscii(std::string_view s)
{
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

bool isAsciiSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Length in bytes of the first code point when it is white space (0 otherwise).
std::size_t leadingSpace(std::string_view s)
{
    // UTF-8 uses at most four bytes per code point, so four hold the first one whole; a second one
    // cut short here is not looked at.
    const auto cps = text::toCodePoints(s.substr(0, std::min<std::size_t>(s.size(), 4)));
    if (cps.empty() || !text::isWhitespace(cps.front()))
        return 0;
    return text::fromCodePoint(cps.front()).size();
}

// Length in bytes of the last code point when it is white space (0 otherwise).
std::size_t trailingSpace(std::string_view s)
{
    std::size_t start = s.size();
    // Steps back over continuation bytes to the lead byte: for C2 A0 it passes A0 and stops at C2,
    // two bytes from the end.
    while (start > 0 && s.size() - start < 4) {
        --start;
        if ((static_cast<unsigned char>(s[start]) & 0xC0) != 0x80)
            break;
    }
    const auto cps = text::toCodePoints(s.substr(start));
    if (cps.size() != 1 || !text::isWhitespace(cps.front()))
        return 0;
    return s.size() - start;
}

} // namespace

std::string lowerWord(std::string_view s)
{
    if (!isAscii(s))
        return text::toLower(s);
    std::string out(s);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view trimWord(std::string_view s)
{
    for (;;) {
        if (s.empty())
            return s;
        const auto c = static_cast<unsigned char>(s.front());
        std::size_t n = c < 0x80 ? (isAsciiSpace(c) ? 1 : 0) : leadingSpace(s);
        if (n == 0)
            break;
        s.remove_prefix(n);
    }
    for (;;) {
        if (s.empty())
            return s;
        const auto c = static_cast<unsigned char>(s.back());
        std::size_t n = c < 0x80 ? (isAsciiSpace(c) ? 1 : 0) : trailingSpace(s);
        if (n == 0)
            break;
        s.remove_suffix(n);
    }
    return s;
}

} // namespace quendal
