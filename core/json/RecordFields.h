#pragma once
// One field list per record. A record names its fields once, as JSON key and member in member
// order, and decoding, encoding, hashing and equality all follow that list:
//
//   struct Gloss {
//       std::string word;
//       std::optional<std::string> note;
//       static constexpr auto fields()
//       {
//           return std::tuple{json::field("word", &Gloss::word), json::field("note", &Gloss::note)};
//       }
//   };
//
// An optional member is an optional key (absent or null reads as none; none is left out); any
// other member is a required key, unless listed with json::defaulted (absent or null reads as the
// member's default; always written). An optional enumeration listed with json::lenient reads a
// text that names no case as none; a member listed with json::filedUnder is the key the record
// stands under in its enclosing object (a word in a words table). A list that names fewer fields
// than the record has members does not compile, so a new member cannot be left out of the file,
// the hash or the comparison.
// A record with rules beyond its fields (a range, a path check) keeps a `static R decode(const
// json::Node &)` built on decodeFields; the strict decoders then call it.
//
// Enumerations written as text give one name table instead (EnumNames, first below).
#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/json/StrictJson.h"
#include "core/time/Instant.h"

namespace quendal {

// ---- Enumerations written as text: one name table each.
//
//   template <> constexpr EnumNames<CEFRLevel> enumNames<CEFRLevel>{"level", {{{CEFRLevel::a1, "A1"}, …}}};
//
// gives rawValue(), enumFromRaw() and the strict JSON decoding ("unknown level "X"").
template <class E, std::size_t N> struct EnumNames {
    std::string_view what;
    std::array<std::pair<E, std::string_view>, N> names;
};

template <class E> inline constexpr auto enumNames = nullptr;

template <class E>
concept NamedEnum = std::is_enum_v<E> && !std::is_null_pointer_v<std::remove_cv_t<decltype(enumNames<E>)>>;

template <NamedEnum E> constexpr std::string_view enumText(E value)
{
    for (const auto &[e, name] : enumNames<E>.names)
        if (e == value)
            return name;
    return enumNames<E>.names.front().second;
}

// The case whose text is exactly `raw`, or none.
template <NamedEnum E> constexpr std::optional<E> enumFromRaw(std::string_view raw)
{
    for (const auto &[e, name] : enumNames<E>.names)
        if (name == raw)
            return e;
    return std::nullopt;
}

// Every case, in table order.
template <NamedEnum E> constexpr auto enumCases()
{
    std::array<E, enumNames<E>.names.size()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = enumNames<E>.names[i].first;
    return cases;
}

namespace json {

template <class R, class M> struct Field {
    using Record = R;
    using Member = M;
    std::string_view key;
    M R::*member;
};

// A required key that may be absent: the file then holds the member's default.
template <class R, class M> struct DefaultedField : Field<R, M> {};

// An optional enumeration read leniently: a text that names no case reads as none instead of
// failing the document. Written as its case's name.
template <class R, class E> struct LenientField : Field<R, std::optional<E>> {};

// The member that holds the key a record is filed under in its enclosing object
// ({"Hund": {…}}), not a key of the record itself: decodeFields leaves it empty and encodeFields
// leaves it out; decodeFiled and encodeFiled read and write it as the enclosing key.
template <class R> struct FiledUnderField : Field<R, std::string> {};

template <class R, class M> constexpr Field<R, M> field(std::string_view key, M R::*member) { return {key, member}; }
template <class R, class M> constexpr DefaultedField<R, M> defaulted(std::string_view key, M R::*member)
{
    return {{key, member}};
}
template <class R, NamedEnum E> constexpr LenientField<R, E> lenient(std::string_view key, std::optional<E> R::*member)
{
    return {{key, member}};
}
template <class R> constexpr FiledUnderField<R> filedUnder(std::string R::*member) { return {{{}, member}}; }

template <class F> inline constexpr bool isLenient = false;
template <class R, class E> inline constexpr bool isLenient<LenientField<R, E>> = true;
template <class F> inline constexpr bool isFiledUnder = false;
template <class R> inline constexpr bool isFiledUnder<FiledUnderField<R>> = true;

template <class R>
concept Described = requires { R::fields(); };

// Calls `visit` with each field of R, in order.
template <Described R, class F> constexpr void forEachField(F &&visit)
{
    std::apply([&](const auto &...f) { (visit(f), ...); }, R::fields());
}

namespace detail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

// Stands for any member in a trial aggregate initialisation.
struct AnyMember {
    template <class T> operator T() const;
};

// The number of members an aggregate initialisation of R takes.
template <class R, class... A> consteval std::size_t memberCount()
{
    if constexpr (requires { R{std::declval<A>()..., AnyMember{}}; })
        return memberCount<R, A..., AnyMember>();
    else
        return sizeof...(A);
}

} // namespace detail

// Whether R's field list is as long as R has members.
template <Described R>
inline constexpr bool listsEveryMember = std::tuple_size_v<decltype(R::fields())> == detail::memberCount<R>();

namespace detail {

template <Described R> constexpr void requireEveryMember()
{
    static_assert(listsEveryMember<R>, "the field list must name every member of the record");
}

template <class R, class M> M decodeField(const Node &n, const DefaultedField<R, M> &f)
{
    if (std::optional<M> value = n.template optional<M>(f.key))
        return std::move(*value);
    return R{}.*f.member;
}

template <class R, class E> std::optional<E> decodeField(const Node &n, const LenientField<R, E> &f)
{
    if (const std::optional<std::string> raw = n.template optional<std::string>(f.key))
        return enumFromRaw<E>(*raw);
    return std::nullopt;
}

template <class R> std::string decodeField(const Node &, const FiledUnderField<R> &) { return {}; }

template <class R, class M> M decodeField(const Node &n, const Field<R, M> &f)
{
    if constexpr (IsOptional<M>::value)
        return n.template optional<typename M::value_type>(f.key);
    else
        return n.template required<M>(f.key);
}

} // namespace detail

// Decodes every field in order; the first bad field fails with its key path.
template <Described R> R decodeFields(const Node &n)
{
    detail::requireEveryMember<R>();
    // Braced initialisation evaluates in order, so the fields are read in list order.
    return std::apply([&](const auto &...f) { return R{detail::decodeField(n, f)...}; }, R::fields());
}

template <Described R> Json encodeFields(const R &r)
{
    detail::requireEveryMember<R>();
    Json out = Json::object();
    forEachField<R>([&](const auto &f) {
        const auto &value = r.*f.member;
        if constexpr (isFiledUnder<std::remove_cvref_t<decltype(f)>>)
            return;
        else if constexpr (detail::IsOptional<std::remove_cvref_t<decltype(value)>>::value)
            putOptional(out, f.key, value);
        else
            put(out, f.key, value);
    });
    return out;
}

// Whether R is filed under a key of its enclosing object (it lists a filedUnder field).
template <Described R>
inline constexpr bool isFiled = std::apply(
    [](const auto &...f) { return (isFiledUnder<std::remove_cvref_t<decltype(f)>> || ...); }, R::fields());

namespace detail {
template <Described R> constexpr std::string R::*filedUnderMember()
{
    std::string R::*member = nullptr;
    forEachField<R>([&](const auto &f) {
        if constexpr (isFiledUnder<std::remove_cvref_t<decltype(f)>>)
            member = f.member;
    });
    return member;
}
} // namespace detail

// A filed record from the key it stands under and its value.
template <Described R>
    requires isFiled<R>
R decodeFiled(std::string key, const Node &n)
{
    R r = n.as<R>();
    r.*detail::filedUnderMember<R>() = std::move(key);
    return r;
}

// {key: fields}, as the record stands in its enclosing object.
template <Described R>
    requires isFiled<R>
Json encodeFiled(const R &r)
{
    Json out = Json::object();
    out[r.*detail::filedUnderMember<R>()] = encodeFields(r);
    return out;
}

template <Described R> struct Decoder<R> {
    static R decode(const Node &n)
    {
        if constexpr (requires { { R::decode(n) } -> std::same_as<R>; })
            return R::decode(n);
        else
            return decodeFields<R>(n);
    }
};
template <Described R> struct Encoder<R> {
    static Json encode(const R &r) { return encodeFields(r); }
};

} // namespace json

// ---- Hashing: every field in order, arrays element by element, an absent optional distinct
// from any present value.
namespace fieldhash {

inline void mix(std::size_t &seed, std::size_t h)
{
    // Boost-style combine widened to 64 bits.
    seed ^= h + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2);
}

// Declared together so that nested containers find each other.
template <class T> std::size_t of(const T &v);
template <class T> std::size_t of(const std::optional<T> &v);
template <class T> std::size_t of(const std::vector<T> &v);
template <class K, class T> std::size_t of(const std::map<K, T> &v);
template <json::Described R> std::size_t of(const R &r);

template <class T> std::size_t of(const T &v)
{
    if constexpr (std::is_same_v<T, Instant>)
        return std::hash<double>{}(v.referenceSeconds());
    else if constexpr (requires { { v.text() } -> std::convertible_to<std::string>; })
        return std::hash<std::string>{}(v.text()); // identifiers (Uuid)
    else
        return std::hash<T>{}(v);
}

template <class T> std::size_t of(const std::optional<T> &v)
{
    std::size_t seed = v ? 1 : 0;
    if (v)
        mix(seed, of(*v));
    return seed;
}

template <class T> std::size_t of(const std::vector<T> &v)
{
    std::size_t seed = v.size();
    for (const auto &e : v)
        mix(seed, of(e));
    return seed;
}

template <class K, class T> std::size_t of(const std::map<K, T> &v)
{
    std::size_t seed = v.size();
    for (const auto &[key, value] : v) {
        mix(seed, of(key));
        mix(seed, of(value));
    }
    return seed;
}

template <json::Described R> std::size_t of(const R &r)
{
    json::detail::requireEveryMember<R>();
    std::size_t seed = 0;
    json::forEachField<R>([&](const auto &f) { mix(seed, of(r.*f.member)); });
    return seed;
}

} // namespace fieldhash

// Equality of described records: every listed field equal.
template <json::Described R> bool operator==(const R &a, const R &b)
{
    json::detail::requireEveryMember<R>();
    bool equal = true;
    json::forEachField<R>([&](const auto &f) { equal = equal && a.*f.member == b.*f.member; });
    return equal;
}

namespace json {
template <NamedEnum E> struct Decoder<E> {
    static E decode(const Node &n)
    {
        const auto raw = n.as<std::string>();
        if (const auto value = enumFromRaw<E>(raw))
            return *value;
        n.fail("unknown " + std::string(enumNames<E>.what) + " \"" + raw + "\"");
    }
};
template <NamedEnum E> struct Encoder<E> {
    static Json encode(E value) { return std::string(enumText(value)); }
};
} // namespace json

} // namespace quendal

template <quendal::json::Described R> struct std::hash<R> {
    std::size_t operator()(const R &r) const { return quendal::fieldhash::of(r); }
};
