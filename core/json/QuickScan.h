#pragma once
// A quicker reader of JSON text for nlohmann's event handlers (its SAX interface). Where it takes a
// text, the handler sees exactly the events nlohmann's parser would give it. It takes the forms the
// system's files are made of — objects, arrays, strings in valid UTF-8, integers of up to 18 digits,
// true, false, null — and declines everything else (a fraction or exponent, a longer integer, a
// byte-order mark, nesting deeper than `maxDepth`, any syntax error). For a declined text the caller runs nlohmann's parser on the
// whole text with a new handler, so rare forms and every error read exactly as before.
//
// nlohmann's lexer reads one character at a time through an input adapter and grows each string a
// character at a time; this one copies runs of plain bytes, which is what large content files are.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/StrictJson.h"

namespace quendal::json {

// The value types of nlohmann's event handlers, for a handler's own declarations.
struct SaxTypes {
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;
};

enum class Scan {
    done,     // the whole text, every event delivered
    stopped,  // the handler returned false; nothing after that event was delivered
    declined, // not taken: parse the text again with nlohmann's parser and a new handler
};

namespace detail {

// The number of bytes of the UTF-8 sequence at `p` (within `end`), or 0 for an invalid one; the
// byte ranges nlohmann's lexer accepts.
std::size_t utf8SequenceLength(const unsigned char *p, const unsigned char *end);
// Appends the escape after a backslash at `p`, leaving `p` after it; false for one nlohmann refuses.
bool appendEscape(const unsigned char *&p, const unsigned char *end, std::string &out);

template <class Handler> class QuickScanner {
public:
    QuickScanner(std::string_view text, Handler &handler)
        : m_p(reinterpret_cast<const unsigned char *>(text.data())), m_end(m_p + text.size()), m_handler(handler)
    {
    }

    Scan run()
    {
        // A byte-order mark is nlohmann's to judge.
        if (m_p != m_end && *m_p == 0xEF)
            return Scan::declined;
        for (;;) {
            skipSpace();
            if (const Scan s = value(); s != Scan::done)
                return s;
            if (m_opened)
                continue; // its first element or member's value is next
            // After a value: close containers, or move to the next member or element.
            for (;;) {
                skipSpace();
                if (m_open.empty())
                    return m_p == m_end ? Scan::done : Scan::declined;
                if (m_p == m_end)
                    return Scan::declined;
                const bool object = m_open.back();
                if (*m_p == ',') {
                    ++m_p;
                    if (object) {
                        skipSpace();
                        if (const Scan s = key(); s != Scan::done)
                            return s;
                    }
                    break;
                }
                if (*m_p != (object ? '}' : ']'))
                    return Scan::declined;
                ++m_p;
                m_open.pop_back();
                if (!(object ? m_handler.end_object() : m_handler.end_array()))
                    return Scan::stopped;
            }
        }
    }

private:
    static constexpr std::size_t kUnknownSize = static_cast<std::size_t>(-1);

    void skipSpace()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    // One value. A container with content is opened (an object's first key read) and left for
    // run() to continue, without recursion however deep the text nests.
    Scan value()
    {
        m_opened = false;
        if (m_p == m_end)
            return Scan::declined;
        if ((*m_p == '{' || *m_p == '[') && m_open.size() >= static_cast<std::size_t>(maxDepth))
            return Scan::declined;
        switch (*m_p) {
        case '{':
            return open(true);
        case '[':
            return open(false);
        case '"':
            if (!readString())
                return Scan::declined;
            return m_handler.string(m_text) ? Scan::done : Scan::stopped;
        case 't':
            return literal("true") ? (m_handler.boolean(true) ? Scan::done : Scan::stopped) : Scan::declined;
        case 'f':
            return literal("false") ? (m_handler.boolean(false) ? Scan::done : Scan::stopped) : Scan::declined;
        case 'n':
            return literal("null") ? (m_handler.null() ? Scan::done : Scan::stopped) : Scan::declined;
        default:
            return number();
        }
    }

    // An object or array: empty, it is closed at once; else an object's first key is read.
    Scan open(bool object)
    {
        ++m_p;
        if (!(object ? m_handler.start_object(kUnknownSize) : m_handler.start_array(kUnknownSize)))
            return Scan::stopped;
        skipSpace();
        if (m_p != m_end && *m_p == (object ? '}' : ']')) {
            ++m_p;
            return (object ? m_handler.end_object() : m_handler.end_array()) ? Scan::done : Scan::stopped;
        }
        m_open.push_back(object);
        m_opened = true;
        return object ? key() : Scan::done;
    }

    // A member's key and its colon.
    Scan key()
    {
        if (m_p == m_end || *m_p != '"' || !readString())
            return Scan::declined;
        skipSpace();
        if (m_p == m_end || *m_p != ':')
            return Scan::declined;
        ++m_p;
        return m_handler.key(m_text) ? Scan::done : Scan::stopped;
    }

    bool literal(std::string_view word)
    {
        if (static_cast<std::size_t>(m_end - m_p) < word.size()
            || std::string_view(reinterpret_cast<const char *>(m_p), word.size()) != word)
            return false;
        m_p += word.size();
        return true;
    }

    Scan number()
    {
        const bool negative = *m_p == '-';
        const unsigned char *digits = negative ? m_p + 1 : m_p;
        const unsigned char *q = digits;
        std::uint64_t n = 0;
        while (q != m_end && *q >= '0' && *q <= '9')
            n = n * 10 + static_cast<std::uint64_t>(*q++ - '0');
        const std::size_t count = static_cast<std::size_t>(q - digits);
        // No digit, a leading zero, too many digits to be sure of the range, a fraction or an
        // exponent, and "-0" (an integer or a fraction, by nlohmann's rules) are nlohmann's.
        if (count == 0 || count > 18 || (count > 1 && *digits == '0') || (negative && n == 0))
            return Scan::declined;
        if (q != m_end && (*q == '.' || *q == 'e' || *q == 'E'))
            return Scan::declined;
        m_p = q;
        const bool ok = negative ? m_handler.number_integer(-static_cast<std::int64_t>(n)) : m_handler.number_unsigned(n);
        return ok ? Scan::done : Scan::stopped;
    }

    // The string at the opening quote into m_text; false for a text nlohmann would refuse.
    bool readString()
    {
        m_text.clear();
        ++m_p;
        // Handlers usually move the text out, leaving no buffer: one of the right size (exact
        // without escapes) instead of growing it run by run past each non-ASCII letter.
        if (const void *quote = std::memchr(m_p, '"', static_cast<std::size_t>(m_end - m_p)))
            m_text.reserve(static_cast<std::size_t>(static_cast<const unsigned char *>(quote) - m_p));
        for (;;) {
            const unsigned char *run = m_p;
            while (m_p != m_end && *m_p >= 0x20 && *m_p < 0x80 && *m_p != '"' && *m_p != '\\')
                ++m_p;
            m_text.append(reinterpret_cast<const char *>(run), static_cast<std::size_t>(m_p - run));
            if (m_p == m_end)
                return false;
            const unsigned char c = *m_p;
            if (c == '"') {
                ++m_p;
                return true;
            }
            if (c == '\\') {
                ++m_p;
                if (!appendEscape(m_p, m_end, m_text))
                    return false;
            } else if (c >= 0x80) {
                const std::size_t length = utf8SequenceLength(m_p, m_end);
                if (length == 0)
                    return false;
                m_text.append(reinterpret_cast<const char *>(m_p), length);
                m_p += length;
            } else {
                return false; // a control character
            }
        }
    }

    const unsigned char *m_p;
    const unsigned char *m_end;
    Handler &m_handler;
    std::vector<bool> m_open; // true for an object
    bool m_opened = false;    // the last value() opened a container
    std::string m_text;       // handlers may move from it
};

} // namespace detail

template <class Handler> Scan quickScan(std::string_view text, Handler &handler)
{
    return detail::QuickScanner<Handler>(text, handler).run();
}

} // namespace quendal::json
