#pragma once
// A value's JSON with every record's fields in their declared order. nlohmann's plain object
// sorts its keys, so a file written through encode lists them alphabetically; a stored format
// whose readers expect the written order goes through encodeOrdered instead. The values are the
// plain encoding's own, only reordered: a type with an encoder of its own keeps its shape.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json/RecordFields.h"

namespace quendal::json {

using OrderedJson = nlohmann::ordered_json;

namespace detail {

// The same value as an ordered object, keys in the plain value's (sorted) order.
OrderedJson toOrdered(const Json &plain);

template <class T> struct Reorder {
    static OrderedJson from(const T &, const Json &plain) { return toOrdered(plain); }
};

template <class T> OrderedJson reorder(const T &value, const Json &plain) { return Reorder<T>::from(value, plain); }

template <class T> struct Reorder<std::optional<T>> {
    static OrderedJson from(const std::optional<T> &v, const Json &plain)
    {
        return v ? reorder(*v, plain) : toOrdered(plain);
    }
};

template <class T> struct Reorder<std::vector<T>> {
    static OrderedJson from(const std::vector<T> &v, const Json &plain)
    {
        if (!plain.is_array() || plain.size() != v.size())
            return toOrdered(plain);
        OrderedJson out = OrderedJson::array();
        for (std::size_t i = 0; i < v.size(); ++i)
            out.push_back(reorder(v[i], plain[i]));
        return out;
    }
};

template <class T> struct Reorder<std::map<std::string, T>> {
    static OrderedJson from(const std::map<std::string, T> &m, const Json &plain)
    {
        if (!plain.is_object())
            return toOrdered(plain);
        OrderedJson out = OrderedJson::object();
        for (const auto &[key, value] : m)
            if (const auto it = plain.find(key); it != plain.end())
                out[key] = reorder(value, *it);
        for (const auto &[key, value] : plain.items())
            if (!out.contains(key))
                out[key] = toOrdered(value);
        return out;
    }
};

template <Described R> struct Reorder<R> {
    static OrderedJson from(const R &r, const Json &plain)
    {
        if (!plain.is_object())
            return toOrdered(plain);
        OrderedJson out = OrderedJson::object();
        forEachField<R>([&](const auto &f) {
            if constexpr (!isFiledUnder<std::remove_cvref_t<decltype(f)>>) {
                if (const auto it = plain.find(f.key); it != plain.end())
                    out[std::string(f.key)] = reorder(r.*f.member, *it);
            }
        });
        // Keys an encoder of the record's own adds keep their place after the fields.
        for (const auto &[key, value] : plain.items())
            if (!out.contains(key))
                out[key] = toOrdered(value);
        return out;
    }
};

} // namespace detail

template <class T> OrderedJson encodeOrdered(const T &value) { return detail::reorder(value, encode(value)); }

} // namespace quendal::json
