/*
 * Offers Unicode operations on UTF-8 strings through ICU. Text is either walked code point by code
 * point with ICU's UTF-8 macros, or converted to a UTF-16 UnicodeString, processed there and
 * converted back. Decoding turns ill-formed input into U+FFFD, whereas trimming leaves the bytes
 * it keeps untouched. Case mapping goes by the root locale, so its results do not depend on the
 * user's language settings.
 */
#include "core/text/UnicodeText.h"

#include <algorithm>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace quendal::text {
namespace {

icu::UnicodeString toIcu(std::string_view s)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

std::string fromIcu(const icu::UnicodeString &u)
{
    std::string out;
    u.toUTF8String(out);
    return out;
}

const icu::Normalizer2 &nfcNormalizer()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *n = icu::Normalizer2::getNFCInstance(status);
    return *n; // ICU's built-in data always carries NFC
}

bool isValidUtf8(std::string_view s)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(s.data());
    const auto length = static_cast<int32_t>(s.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        // U8_NEXT moves i past what it read and gives a negative c for an ill-formed sequence.
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

} // namespace

void appendLower(std::string &out, std::string_view s)
{
    // Lookups lower-case every word they are asked for: plain ASCII needs no trip through ICU.
    if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // The string may already hold text, so only the part from start on is lower-cased.
        const std::size_t start = out.size();
        out.append(s);
        for (std::size_t i = start; i < out.size(); ++i)
            if (out[i] >= 'A' && out[i] <= 'Z')
                out[i] = static_cast<char>(out[i] - 'A' + 'a');
        return;
    }
    // Valid UTF-8 is mapped as it stands, without a detour through UTF-16 (the load lower-cases
    // thousands of words); the detour replaces invalid sequences with U+FFFD, which the direct
    // mapping would keep.
    if (isValidUtf8(s)) {
        const std::size_t start = out.size();
        UErrorCode status = U_ZERO_ERROR;
        icu::StringByteSink<std::string> sink(&out);
        icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(s.data(), static_cast<int32_t>(s.size())), sink, nullptr, status);
        if (U_SUCCESS(status))
            return;
        // A failed mapping may have written part of its output, so out is cut back before the
        // second attempt appends.
        out.resize(start);
    }
    icu::UnicodeString u = toIcu(s);
    u.toLower(icu::Locale::getRoot());
    u.toUTF8String(out);
}

std::string toLower(std::string_view s)
{
    std::string out;
    appendLower(out, s);
    return out;
}

std::string toUpper(std::string_view s)
{
    icu::UnicodeString u = toIcu(s);
    // This is the full mapping, so the text can grow: "ß" becomes "SS".
    u.toUpper(icu::Locale::getRoot());
    return fromIcu(u);
}

std::string nfc(std::string_view s)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out = nfcNormalizer().normalize(toIcu(s), status);
    // If normalising fails, the text comes back uncomposed, but still by way of UTF-16, so
    // ill-formed bytes become U+FFFD in both cases.
    return U_SUCCESS(status) ? fromIcu(out) : fromIcu(toIcu(s));
}

bool equalNormalized(std::string_view a, std::string_view b)
{
    // Equal bytes need no normalising; otherwise composed and decomposed spellings, such as Ä and
    // A with a combining diaeresis, compare as equal.
    return a == b || nfc(a) == nfc(b);
}

int compareNormalized(std::string_view a, std::string_view b)
{
    // UTF-8 byte order equals code point order.
    int c = nfc(a).compare(nfc(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::u32string toCodePoints(std::string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    const auto *p = reinterpret_cast<const uint8_t *>(s.data());
    int32_t i = 0;
    const auto n = static_cast<int32_t>(s.size());
    while (i < n) {
        UChar32 c;
        U8_NEXT(p, i, n, c);
        // An ill-formed sequence advances i as well, so the loop still ends and leaves a U+FFFD in
        // its place.
        out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return out;
}

namespace {

// Appends the UTF-8 form of one code point; surrogates and values beyond Unicode become U+FFFD.
void appendCodePoint(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    // These values have no UTF-8 form; replacing them first gives U8_APPEND a code point it can
    // write, in at most four bytes.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    uint8_t buf[4];
    int32_t len = 0;
    [[maybe_unused]] UBool err = false;
    U8_APPEND(buf, len, 4, static_cast<UChar32>(c), err);
    out.append(reinterpret_cast<const char *>(buf), static_cast<std::size_t>(len));
}

} // namespace

std::string fromCodePoint(char32_t c)
{
    std::string out;
    appendCodePoint(out, c);
    return out;
}

std::string fromCodePoints(std::u32string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s)
        appendCodePoint(out, c); // no string per character
    return out;
}

bool isLetter(char32_t c) { return u_isalpha(static_cast<UChar32>(c)); }

bool isNumber(char32_t c)
{
    const auto mask = U_GET_GC_MASK(static_cast<UChar32>(c));
    // The mask covers all number categories, so ½ and Ⅷ count here but not in isDecimalDigit.
    return (mask & U_GC_N_MASK) != 0;
}

bool isDecimalDigit(char32_t c) { return u_isdigit(static_cast<UChar32>(c)); }

bool isWhitespace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

// Covers the punctuation categories; signs such as + and $ are symbols and fall under isSymbol.
bool isPunctuation(char32_t c) { return u_ispunct(static_cast<UChar32>(c)); }

bool isMark(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0; }

bool isSymbol(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_S_MASK) != 0; }

// Gives -1 for a character that is not a decimal digit.
int digitValue(char32_t c) { return u_charDigitValue(static_cast<UChar32>(c)); }

// The result is a view into s, so the caller must keep the underlying text alive; trim makes a
// copy.
std::string_view trimmed(std::string_view s)
{
    const auto *p = reinterpret_cast<const uint8_t *>(s.data());
    const auto n = static_cast<int32_t>(s.size());
    int32_t begin = 0;
    while (begin < n) {
        // A trial position: begin follows only once the character has proved to be white space. An
        // ill-formed sequence stops the trimming.
        int32_t next = begin;
        UChar32 c;
        U8_NEXT(p, next, n, c);
        if (c < 0 || !u_isUWhiteSpace(c))
            break;
        begin = next;
    }
    int32_t end = n;
    // Text of white space alone was used up by the first loop, so end equals begin and the view is
    // empty.
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(p, begin, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c))
            break;
        end = previous;
    }
    return s.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

std::string trim(std::string_view s) { return std::string(trimmed(s)); }

std::vector<std::string> graphemes(std::string_view s)
{
    std::vector<std::string> out;
    if (s.empty())
        return out;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    icu::UnicodeString u = toIcu(s);
    // Without a break iterator each code point becomes a piece of its own, which separates
    // combining marks from their letters.
    if (U_FAILURE(status) || !it) {
        for (char32_t c : toCodePoints(s))
            out.push_back(fromCodePoint(c));
        return out;
    }
    // The iterator keeps referring to u, which must stay alive and unchanged while it runs. Its
    // boundaries are UTF-16 offsets, so the pieces are cut from u and not from s.
    it->setText(u);
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next())
        out.push_back(fromIcu(u.tempSubStringBetween(start, end)));
    return out;
}

std::size_t graphemeCount(std::string_view s)
{
    if (s.empty())
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // Same fallback as in graphemes, so the count agrees with the number of pieces.
    if (U_FAILURE(status) || !it)
        return toCodePoints(s).size();
    icu::UnicodeString u = toIcu(s);
    it->setText(u);
    std::size_t count = 0;
    it->first();
    while (it->next() != icu::BreakIterator::DONE)
        ++count;
    return count;
}

std::size_t utf16Length(std::string_view s) { return utf16Offset(s, s.size()); }

std::size_t utf16Offset(std::string_view s, std::size_t utf8Offset)
{
    const auto *p = reinterpret_cast<const uint8_t *>(s.data());
    const auto n = static_cast<int32_t>(std::min(utf8Offset, s.size()));
    int32_t i = 0;
    std::size_t units = 0;
    while (i < n) {
        UChar32 c;
        // Decoding may read up to the end of s, not just to n, so an offset inside a character
        // counts that character whole: in "😀", offset 2 gives 2 units.
        U8_NEXT(p, i, static_cast<int32_t>(s.size()), c);
        // Characters above U+FFFF take a surrogate pair; a negative c counts as one unit, the
        // width of U+FFFD.
        units += (c > 0xFFFF) ? 2 : 1;
    }
    return units;
}

std::size_t utf8Offset(std::string_view s, std::size_t utf16Offset)
{
    const auto *p = reinterpret_cast<const uint8_t *>(s.data());
    const auto n = static_cast<int32_t>(s.size());
    int32_t i = 0;
    std::size_t units = 0;
    // An offset inside a surrogate pair lands after the character (in "😀", 1 gives 4), and one
    // past the end gives the length of s.
    while (i < n && units < utf16Offset) {
        UChar32 c;
        U8_NEXT(p, i, n, c);
        units += (c > 0xFFFF) ? 2 : 1;
    }
    return static_cast<std::size_t>(i);
}

} // namespace quendal::text
