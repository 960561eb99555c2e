/*
 * Rebuilds a plain JSON value as an ordered one, recursing through objects and arrays down to the
 * scalars; the Reorder templates fall back on it where no field list gives an order.
 */
#include "core/json/OrderedFields.h"

namespace quendal::json::detail {

OrderedJson toOrdered(const Json &plain)
{
    if (plain.is_object()) {
        OrderedJson out = OrderedJson::object();
        for (const auto &[key, value] : plain.items())
            out[key] = toOrdered(value);
        return out;
    }
    if (plain.is_array()) {
        OrderedJson out = OrderedJson::array();
        for (const Json &value : plain)
            out.push_back(toOrdered(value));
        return out;
    }
    // Scalars keep their exact kind (unsigned, integer, float).
    switch (plain.type()) {
    case Json::value_t::null: return nullptr;
    case Json::value_t::boolean: return plain.get<bool>();
    case Json::value_t::string: return plain.get_ref<const std::string &>();
    // Signed and unsigned stay separate cases, since an unsigned value above the signed 64-bit
    // maximum would not fit number_integer_t.
    case Json::value_t::number_integer: return plain.get<Json::number_integer_t>();
    case Json::value_t::number_unsigned: return plain.get<Json::number_unsigned_t>();
    case Json::value_t::number_float: return plain.get<Json::number_float_t>();
    default: return OrderedJson::parse(plain.dump());
    }
}

} // namespace quendal::json::detail
