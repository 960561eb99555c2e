#pragma once
// Unicode text helpers on ICU. Strings are UTF-8 throughout the core.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quendal::text {

// Full case mapping, locale-independent (ß → "SS", İ → "i̇").
std::string toLower(std::string_view s);
// toLower(s) appended to `out`, without a string of its own.
void appendLower(std::string &out, std::string_view s);
std::string toUpper(std::string_view s);

// NFC normalisation; invalid UTF-8 is replaced by U+FFFD.
std::string nfc(std::string_view s);
// Equality and ordering by code point of the NFC forms.
bool equalNormalized(std::string_view a, std::string_view b);
int compareNormalized(std::string_view a, std::string_view b);

// Decodes UTF-8 into code points (invalid sequences become U+FFFD) and back.
std::u32string toCodePoints(std::string_view s);
std::string fromCodePoints(std::u32string_view s);
std::string fromCodePoint(char32_t c);

// General categories, for any script.
bool isLetter(char32_t c);
bool isNumber(char32_t c);      // any Nd, Nl or No
bool isDecimalDigit(char32_t c); // Nd only
bool isWhitespace(char32_t c);  // White_Space property (includes line breaks)
bool isPunctuation(char32_t c); // P* categories
bool isMark(char32_t c);        // M* categories (combining marks)
bool isSymbol(char32_t c);      // S* categories
// Value of a decimal digit in any script (Persian ۳ → 3), or -1.
int digitValue(char32_t c);

// Trims leading and trailing white space (including line breaks).
std::string trim(std::string_view s);
// The same without a copy: a view into the argument.
std::string_view trimmed(std::string_view s);

// Number of user-perceived characters (extended grapheme clusters).
std::size_t graphemeCount(std::string_view s);
// The grapheme clusters themselves, in order.
std::vector<std::string> graphemes(std::string_view s);

// Length in UTF-16 code units.
std::size_t utf16Length(std::string_view s);
// UTF-16 offset of a UTF-8 byte offset (clamped to the string).
std::size_t utf16Offset(std::string_view s, std::size_t utf8Offset);
// UTF-8 byte offset of a UTF-16 offset (clamped to the string).
std::size_t utf8Offset(std::string_view s, std::size_t utf16Offset);

} // namespace quendal::text
