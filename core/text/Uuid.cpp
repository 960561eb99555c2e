/*
 * Checks and upper-cases UUID text; decode goes through the same parse as other callers and hands
 * a failed one to the node's fail.
 */
#include "core/text/Uuid.h"

#include <cctype>

namespace quendal {

std::optional<Uuid> Uuid::parse(std::string_view text)
{
    if (text.size() != 36)
        return std::nullopt;
    std::string upper(text);
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // std::isxdigit and std::toupper need an unsigned char value; a negative char would be
        // undefined behaviour.
        const auto c = static_cast<unsigned char>(upper[i]);
        if (dash ? c != '-' : !std::isxdigit(c))
            return std::nullopt;
        upper[i] = static_cast<char>(std::toupper(c));
    }
    return Uuid(std::move(upper));
}

Uuid Uuid::decode(const json::Node &n)
{
    auto id = parse(n.as<std::string>());
    if (!id)
        n.fail("expected a UUID");
    return *id;
}

} // namespace quendal
