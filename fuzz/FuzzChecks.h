#pragma once
// What the fuzz targets check beyond "no crash": a refused input comes back as the decoder's
// error value (json::DecodeError), never as another exception, and whatever decodes encodes to
// a document that decodes to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/json/StrictJson.h"

namespace quendal::fuzz {

inline std::string_view text(const std::uint8_t *data, std::size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}

// Stops the run with a message; libFuzzer keeps the input as a crash.
[[noreturn]] inline void fail(std::string_view what)
{
    std::fprintf(stderr, "fuzz check failed: %.*s\n", int(what.size()), what.data());
    std::abort();
}

inline void check(bool condition, std::string_view what)
{
    if (!condition)
        fail(what);
}

// The decoder's result, or none when it refused the input with a DecodeError. Any other
// exception is a fault: the callers map DecodeError alone to "file unreadable".
template <class F> auto decodedOrRefused(F &&decode) -> std::optional<std::invoke_result_t<F>>
{
    try {
        return std::forward<F>(decode)();
    } catch (const json::DecodeError &) {
        return std::nullopt;
    } catch (const std::exception &e) {
        fail(std::string("exception other than DecodeError escaped: ") + e.what());
    } catch (...) {
        fail("non-standard exception escaped");
    }
}

// The compact text the stores write (invalid UTF-8 would throw here, so it is a finding too).
inline std::string dumped(const json::Json &doc)
{
    try {
        return doc.dump();
    } catch (const std::exception &e) {
        fail(std::string("encoded value does not dump: ") + e.what());
    }
}

// Encodes a decoded value with the strict encoder, decodes the text again and requires the same
// value. Anything that decodes must also encode (no non-finite number, no invalid text).
template <class T> void expectRoundTrip(const T &value, std::string_view fileName)
{
    json::Json doc;
    try {
        doc = json::encode(value);
    } catch (const std::exception &e) {
        fail(std::string("decoded value does not encode: ") + e.what());
    }
    const std::string again = dumped(doc);
    const auto back = decodedOrRefused([&] { return json::decodeDocument<T>(again, fileName); });
    check(back.has_value(), "encoded value does not decode");
    check(*back == value, "decode -> encode -> decode changed the value");
}

// The same for a decoder without an encoder of its own: `write` makes the document of a decoded
// value, which must decode to a value `same` as it. Returns the decoded value, none if refused.
template <class Decode, class Write, class Same = std::equal_to<>>
auto writtenBackDecodesSame(std::string_view text, Decode &&decode, Write &&write, Same same = {})
    -> std::optional<std::invoke_result_t<Decode &, std::string_view>>
{
    auto value = decodedOrRefused([&] { return decode(text); });
    if (!value)
        return value;
    const std::string again = dumped(write(*value));
    const auto back = decodedOrRefused([&] { return decode(std::string_view(again)); });
    check(back.has_value(), "a decoded value written back does not decode");
    check(same(*back, *value), "decode -> encode -> decode changed the value");
    return value;
}

// The whole contract for a strict record file: refusal only as DecodeError, and a round trip
// for every accepted document.
template <class T> void strictFile(const std::uint8_t *data, std::size_t size, std::string_view fileName)
{
    const auto value = decodedOrRefused([&] { return json::decodeDocument<T>(text(data, size), fileName); });
    if (value)
        expectRoundTrip(*value, fileName);
}

} // namespace quendal::fuzz
