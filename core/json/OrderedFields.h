#pragma once
// A record's fields in their declared order. nlohmann's plain object sorts its keys, so a file
// written through encodeFields lists them alphabetically; a stored format whose readers expect
// the written order goes through this instead. Values inside a field keep the plain encoding.
#include <map>
#include <string>

#include "core/json/RecordFields.h"

namespace quendal::json {

using OrderedJson = nlohmann::ordered_json;

template <Described R> OrderedJson encodeOrderedFields(const R &r)
{
    const Json plain = encodeFields(r);
    OrderedJson out = OrderedJson::object();
    forEachField<R>([&](const auto &f) {
        if constexpr (!isFiledUnder<std::remove_cvref_t<decltype(f)>>) {
            if (const auto it = plain.find(f.key); it != plain.end())
                out[std::string(f.key)] = OrderedJson::parse(it->dump());
        }
    });
    return out;
}

// {key: record} in the map's key order, each record's fields in their declared order.
template <Described R> OrderedJson encodeOrderedMap(const std::map<std::string, R> &map)
{
    OrderedJson out = OrderedJson::object();
    for (const auto &[key, record] : map)
        out[key] = encodeOrderedFields(record);
    return out;
}

} // namespace quendal::json
