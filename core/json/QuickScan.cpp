/*
 * Handles the parts of a JSON string that cannot be copied as plain ASCII runs: multi-byte UTF-8
 * sequences and backslash escapes. QuickScanner::readString calls utf8SequenceLength at a byte of
 * 0x80 or above and copies that many bytes unchanged; just past a backslash it calls appendEscape,
 * which appends the decoded character and moves the cursor on. A result of 0 or false makes the
 * scanner decline the text.
 */
#include "core/json/QuickScan.h"

namespace quendal::json::detail {
namespace {

bool inRange(const unsigned char *p, const unsigned char *end, unsigned char lo, unsigned char hi)
{
    // The bound is tested before the byte is read, so a sequence cut off by the end of the text
    // fails without reading past it.
    return p < end && *p >= lo && *p <= hi;
}

int hexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The four hex digits after "\u" at `p`, or -1.
long hex4(const unsigned char *p, const unsigned char *end)
{
    // Four digits give 0 to 0xFFFF, so -1 cannot be mistaken for a value.
    if (end - p < 4)
        return -1;
    long v = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = hexValue(p[i]);
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

// The lead byte carries the top bits and each following byte six more: 0xE9 becomes C3 A9.
void appendUtf8(std::string &out, unsigned long cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::size_t utf8SequenceLength(const unsigned char *p, const unsigned char *end)
{
    const unsigned char c = *p;
    const unsigned char *n = p + 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF)
        return inRange(n, end, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // No overlong forms (E0 A0..), no surrogates (ED ..9F).
        const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = c == 0xED ? 0x9F : 0xBF;
        return inRange(n, end, lo, hi) && inRange(n + 1, end, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // No overlong forms (F0 90..), nothing beyond U+10FFFF (F4 ..8F).
        const unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
        return inRange(n, end, lo, hi) && inRange(n + 1, end, 0x80, 0xBF) && inRange(n + 2, end, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

bool appendEscape(const unsigned char *&p, const unsigned char *end, std::string &out)
{
    if (p == end)
        return false;
    const unsigned char c = *p++;
    switch (c) {
    case '"': out += '"'; return true;
    case '\\': out += '\\'; return true;
    case '/': out += '/'; return true;
    case 'b': out += '\b'; return true;
    case 'f': out += '\f'; return true;
    case 'n': out += '\n'; return true;
    case 'r': out += '\r'; return true;
    case 't': out += '\t'; return true;
    case 'u': break;
    default: return false;
    }
    const long first = hex4(p, end);
    if (first < 0)
        return false;
    p += 4;
    if (first >= 0xDC00 && first <= 0xDFFF)
        return false; // a low surrogate alone
    if (first < 0xD800 || first > 0xDBFF) {
        appendUtf8(out, static_cast<unsigned long>(first));
        return true;
    }
    // A high surrogate needs its low half right after it.
    if (end - p < 2 || p[0] != '\\' || p[1] != 'u')
        return false;
    // A failed hex4 gives -1, which the range test below refuses along with every non-low
    // surrogate.
    const long second = hex4(p + 2, end);
    if (second < 0xDC00 || second > 0xDFFF)
        return false;
    p += 6;
    // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
    // 0x1F600.
    appendUtf8(out, 0x10000 + ((static_cast<unsigned long>(first) - 0xD800) << 10) + (static_cast<unsigned long>(second) - 0xDC00));
    return true;
}

} // namespace quendal::json::detail
