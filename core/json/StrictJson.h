#pragma once
// Strict JSON decoding on nlohmann-json, shared by every file format of the system.
//
// A required key must be present with the right type; an optional key may be absent
// or null; unknown keys are ignored; a fractional number is refused where an integer
// is required. One error fails the whole document with a message naming the key path.
// Encoding leaves absent optionals out and refuses non-finite numbers.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/time/Instant.h"

namespace quendal::json {

using Json = nlohmann::json;

// A document that does not decode. what() reads "<file>: <path>: <problem>".
class DecodeError : public std::runtime_error {
public:
    DecodeError(std::string path, std::string problem, std::string file = {});
    const std::string &path() const { return m_path; }
    const std::string &problem() const { return m_problem; }
    const std::string &file() const { return m_file; }
    DecodeError inFile(std::string file) const { return DecodeError(m_path, m_problem, std::move(file)); }

private:
    std::string m_path;
    std::string m_problem;
    std::string m_file;
};

// A value that cannot be written (a non-finite number).
class EncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A position in a document being decoded: the value and its key path.
class Node {
public:
    Node(const Json &value, std::string path = {}) : m_value(&value), m_path(std::move(path)) {}

    const Json &value() const { return *m_value; }
    const std::string &path() const { return m_path; }
    [[noreturn]] void fail(std::string_view problem) const;

    bool isObject() const { return m_value->is_object(); }
    bool has(std::string_view key) const; // present and not null
    Node at(std::string_view key) const;  // a present key (throws when missing)
    Node at(std::size_t index) const;

    template <class T> T as() const;
    template <class T> T required(std::string_view key) const { return at(key).template as<T>(); }
    template <class T> std::optional<T> optional(std::string_view key) const
    {
        if (!has(key))
            return std::nullopt;
        return at(key).template as<T>();
    }
    // Every element of an array, decoded by a function of Node.
    template <class F> auto mapArray(F &&decode) const -> std::vector<decltype(decode(std::declval<Node>()))>;
    // Every member of an object, in key order.
    template <class F> void forEachMember(F &&visit) const;

private:
    void requireObject() const;
    std::string childPath(std::string_view key) const;

    const Json *m_value;
    std::string m_path;
};

// Decoders by type. A record type provides `static T decode(const json::Node &)`.
template <class T> struct Decoder {
    static T decode(const Node &n) { return T::decode(n); }
};

template <> struct Decoder<bool> {
    static bool decode(const Node &n);
};
template <> struct Decoder<std::string> {
    static std::string decode(const Node &n);
};
template <> struct Decoder<double> {
    static double decode(const Node &n);
};
// A number beyond float's range is refused: it would read as infinity, which cannot be written.
template <> struct Decoder<float> {
    static float decode(const Node &n)
    {
        const double v = Decoder<double>::decode(n);
        if (std::fabs(v) > double(std::numeric_limits<float>::max()))
            n.fail("number out of range");
        return static_cast<float>(v);
    }
};
template <> struct Decoder<Instant> {
    static Instant decode(const Node &n) { return Instant::fromReferenceSeconds(Decoder<double>::decode(n)); }
};
template <> struct Decoder<Json> {
    static Json decode(const Node &n) { return n.value(); }
};

// Integers refuse fractions and values outside the type's range.
long long decodeInteger(const Node &n, long long min, long long max);

template <std::integral T>
    requires(!std::same_as<T, bool>)
struct Decoder<T> {
    static T decode(const Node &n)
    {
        constexpr long long lo = std::is_signed_v<T> ? static_cast<long long>(std::numeric_limits<T>::min()) : 0;
        constexpr long long hi = sizeof(T) >= sizeof(long long) ? std::numeric_limits<long long>::max()
                                                                : static_cast<long long>(std::numeric_limits<T>::max());
        return static_cast<T>(decodeInteger(n, lo, hi));
    }
};

template <class T> struct Decoder<std::vector<T>> {
    static std::vector<T> decode(const Node &n)
    {
        return n.mapArray([](const Node &e) { return e.template as<T>(); });
    }
};

template <class T> struct Decoder<std::map<std::string, T>> {
    static std::map<std::string, T> decode(const Node &n)
    {
        std::map<std::string, T> out;
        n.forEachMember([&](const std::string &key, const Node &v) { out.emplace(key, v.template as<T>()); });
        return out;
    }
};

template <class T> struct Decoder<std::optional<T>> {
    static std::optional<T> decode(const Node &n)
    {
        if (n.value().is_null())
            return std::nullopt;
        return n.template as<T>();
    }
};

template <class T> T Node::as() const { return Decoder<T>::decode(*this); }

template <class F> auto Node::mapArray(F &&decode) const -> std::vector<decltype(decode(std::declval<Node>()))>
{
    if (!m_value->is_array())
        fail("expected an array");
    std::vector<decltype(decode(std::declval<Node>()))> out;
    out.reserve(m_value->size());
    for (std::size_t i = 0; i < m_value->size(); ++i)
        out.push_back(decode(at(i)));
    return out;
}

template <class F> void Node::forEachMember(F &&visit) const
{
    requireObject();
    for (auto it = m_value->begin(); it != m_value->end(); ++it)
        visit(it.key(), Node(it.value(), childPath(it.key())));
}

// No learner or content file comes near these; a document beyond them is refused before it is
// parsed, so a huge or deeply nested file costs neither seconds nor memory at a store's start.
inline constexpr std::size_t maxDocumentBytes = 32 * 1024 * 1024;
inline constexpr int maxDepth = 64;

// A DecodeError at the root for a document of more than `maxDocumentBytes`, so a reader can
// refuse a file by its size before reading it.
void checkSize(std::uint64_t bytes);
// checkSize, and a DecodeError at the root when `text` nests arrays and objects deeper than
// `maxDepth`. For parsers that read the text themselves.
void checkLimits(std::string_view text);

// Parses UTF-8 text within the limits above; a syntax error becomes a DecodeError at the root.
Json parse(std::string_view text);

// The error at the root for a parser's complaint at `byte`: "invalid JSON at byte N", or
// "number too large at byte N" for a number beyond double's range. Streaming decoders report
// their parser's errors with it, so they read as parse()'s.
DecodeError syntaxError(std::size_t byte, const nlohmann::detail::exception &e);

// Parses and decodes a whole document; errors name the file.
template <class T> T decodeDocument(std::string_view text, std::string_view fileName)
{
    try {
        Json doc = parse(text);
        return Node(doc).as<T>();
    } catch (const DecodeError &e) {
        throw e.inFile(std::string(fileName));
    }
}

// ---- Encoding ----

// A finite number, or EncodeError naming the key.
Json number(double v, std::string_view key = {});

template <class T> Json encode(const T &v);

template <class T> struct Encoder {
    static Json encode(const T &v) { return v.toJson(); }
};
template <> struct Encoder<bool> {
    static Json encode(bool v) { return v; }
};
template <> struct Encoder<std::string> {
    static Json encode(const std::string &v) { return v; }
};
template <> struct Encoder<double> {
    static Json encode(double v) { return number(v); }
};
template <> struct Encoder<float> {
    static Json encode(float v) { return number(v); }
};
template <> struct Encoder<Instant> {
    static Json encode(Instant v) { return number(v.referenceSeconds()); }
};
template <> struct Encoder<Json> {
    static Json encode(const Json &v) { return v; }
};
template <std::integral T>
    requires(!std::same_as<T, bool>)
struct Encoder<T> {
    static Json encode(T v) { return v; }
};
template <class T> struct Encoder<std::vector<T>> {
    static Json encode(const std::vector<T> &v)
    {
        Json out = Json::array();
        for (const auto &e : v)
            out.push_back(json::encode(e));
        return out;
    }
};
template <class T> struct Encoder<std::map<std::string, T>> {
    static Json encode(const std::map<std::string, T> &v)
    {
        Json out = Json::object();
        for (const auto &[k, e] : v)
            out[k] = json::encode(e);
        return out;
    }
};

template <class T> Json encode(const T &v) { return Encoder<T>::encode(v); }

// Sets obj[key] to the encoded value.
template <class T> void put(Json &obj, std::string_view key, const T &v)
{
    try {
        obj[std::string(key)] = encode(v);
    } catch (const EncodeError &e) {
        throw EncodeError(std::string(key) + ": " + e.what());
    }
}
// Sets obj[key] only when the optional has a value (absent optionals are left out).
template <class T> void putOptional(Json &obj, std::string_view key, const std::optional<T> &v)
{
    if (v)
        put(obj, key, *v);
}

} // namespace quendal::json
