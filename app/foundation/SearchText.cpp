#include "app/foundation/SearchText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "core/text/UnicodeText.h"

namespace quendal {

std::string_view SearchText::lower(std::string_view s)
{
    m_buffer.clear();
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(s.data());
    const auto length = static_cast<std::int32_t>(s.size());
    std::int32_t i = 0;
    while (i < length) {
        const std::uint8_t b = bytes[i];
        if (b < 0x80) {
            m_buffer.push_back(b >= 'A' && b <= 'Z' ? static_cast<char>(b + ('a' - 'A')) : static_cast<char>(b));
            ++i;
            continue;
        }
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        // Code-point mapping equals full lower-casing except for İ (two code points) and Σ
        // (which depends on its place in the word), and malformed text becomes U+FFFD: let the
        // full mapping handle those.
        if (c < 0 || c == 0x0130 || c == 0x03A3) {
            m_buffer = text::toLower(s);
            return m_buffer;
        }
        const UChar32 l = u_tolower(c);
        char out[U8_MAX_LENGTH];
        std::int32_t n = 0;
        U8_APPEND_UNSAFE(out, n, l);
        m_buffer.append(out, static_cast<std::size_t>(n));
    }
    return m_buffer;
}

} // namespace quendal
