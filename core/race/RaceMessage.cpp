/*
 * Maps race messages to and from JSON by walking the field tuples declared in the header. Decoding
 * reads both tuples and then the definition by itself; encoding walks only the written tuple. A
 * decoded server message therefore loses its server-only keys when written out again.
 */
#include "core/race/RaceMessage.h"

namespace quendal {
namespace {

template <class Fields> void decodeInto(RaceMessage &m, const json::Node &n, const Fields &fields)
{
    // The comma fold decodes the fields in tuple order, and the first one that throws ends the
    // whole decode.
    std::apply([&](const auto &...f) { ((m.*f.member = json::detail::decodeField(n, f)), ...); }, fields);
}

} // namespace

RaceMessage RaceMessage::decode(const json::Node &n)
{
    if (!n.isObject())
        n.fail("expected an object");
    RaceMessage m;
    decodeInto(m, n, writtenFields());
    decodeInto(m, n, readOnlyFields());
    // Kept out of the tuples so that a bad definition is caught here: the rest of the message
    // survives, with definition unset and the flag raised.
    if (n.has(race::protocol::key::definition)) {
        try {
            m.definition = n.at(race::protocol::key::definition).as<RaceDefinition>();
        } catch (const json::DecodeError &) {
            m.definitionBroken = true;
        }
    }
    return m;
}

RaceMessage RaceMessage::fromText(std::string_view text)
{
    const json::Json doc = json::parse(text);
    return json::Node(doc).as<RaceMessage>();
}

json::Json RaceMessage::toJson() const
{
    json::Json out = json::Json::object();
    std::apply(
        [&](const auto &...f) {
            (
                [&] {
                    const auto &value = this->*f.member;
                    // Chosen per field at compile time: unset optionals are left out, while the
                    // plain "t" is written even when empty.
                    if constexpr (json::detail::IsOptional<std::remove_cvref_t<decltype(value)>>::value)
                        json::putOptional(out, f.key, value);
                    else
                        json::put(out, f.key, value);
                }(),
                ...);
        },
        writtenFields());
    json::putOptional(out, race::protocol::key::definition, definition);
    return out;
}

} // namespace quendal
