#pragma once
// Checks that a record's field list drives everything: each field, changed alone, changes the
// comparison, the encoding and the hash, and the changed record reads back equal. The fields must
// also be listed in member order. A record filed under a key is encoded as it stands in its
// enclosing object ({key: fields}).
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/RecordFields.h"
#include "core/text/Uuid.h"

namespace quendal::testing {

template <class T> void alter(T &value);

// A value of T for a field that had none.
template <class T> T sample()
{
    if constexpr (std::is_same_v<T, Uuid>)
        return *Uuid::parse("0F0F0F0F-1111-2222-3333-444444444444");
    else
        return T{};
}

template <class T> void alter(std::optional<T> &value)
{
    if (value)
        value.reset();
    else
        value = sample<T>();
}

template <class T> void alter(std::vector<T> &value) { value.push_back(sample<T>()); }

template <class T> void alter(std::map<std::string, T> &value) { value.emplace("added", sample<T>()); }

template <class T> void alter(T &value)
{
    if constexpr (json::Described<T>) {
        std::apply([&](const auto &first, const auto &...) { alter(value.*first.member); }, T::fields());
    } else if constexpr (NamedEnum<T>) {
        const auto cases = enumCases<T>();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            if (cases[i] == value) {
                value = cases[(i + 1) % cases.size()];
                return;
            }
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        value = !value;
    } else if constexpr (std::is_arithmetic_v<T>) {
        value += 1;
    } else if constexpr (std::is_same_v<T, Instant>) {
        value = value.plusSeconds(1.5);
    } else if constexpr (std::is_same_v<T, Uuid>) {
        value = value == sample<Uuid>() ? *Uuid::parse("AAAAAAAA-1111-2222-3333-444444444444") : sample<Uuid>();
    } else {
        value += "x"; // text
    }
}

template <json::Described R> json::Json encodeAsStored(const R &r)
{
    if constexpr (json::isFiled<R>)
        return json::encodeFiled(r);
    else
        return json::encode(r);
}

template <json::Described R> R decodeAsStored(const json::Json &stored)
{
    if constexpr (json::isFiled<R>) {
        EXPECT_EQ(stored.size(), 1u);
        return json::decodeFiled<R>(stored.begin().key(), json::Node(stored.begin().value()));
    } else {
        return json::decodeDocument<R>(stored.dump(), "record.json");
    }
}

template <json::Described R> void expectEveryFieldCounts(const R &base)
{
    static_assert(json::listsEveryMember<R>);
    const json::Json encoded = encodeAsStored(base);
    const std::size_t hash = std::hash<R>{}(base);
    std::ptrdiff_t previous = -1;
    json::forEachField<R>([&](const auto &field) {
        SCOPED_TRACE(std::string(field.key));
        const std::ptrdiff_t offset = reinterpret_cast<const char *>(&(base.*field.member))
            - reinterpret_cast<const char *>(&base);
        EXPECT_GT(offset, previous) << "listed out of member order";
        previous = offset;

        R changed = base;
        alter(changed.*field.member);
        EXPECT_FALSE(changed == base);
        const json::Json changedJson = encodeAsStored(changed);
        EXPECT_NE(changedJson, encoded);
        EXPECT_NE(std::hash<R>{}(changed), hash);
        EXPECT_TRUE(decodeAsStored<R>(json::Json::parse(changedJson.dump())) == changed);
    });
}

} // namespace quendal::testing
