#pragma once
// Identifiers of learner data: UUID text, always written in upper case.
#include <optional>
#include <string>
#include <string_view>

#include "core/json/StrictJson.h"

namespace quendal {

class Uuid {
public:
    // Accepts the 8-4-4-4-12 hex form in any case; anything else is nothing.
    static std::optional<Uuid> parse(std::string_view text);

    const std::string &text() const { return m_text; } // upper case
    auto operator<=>(const Uuid &) const = default;

    static Uuid decode(const json::Node &n);
    json::Json toJson() const { return m_text; }

private:
    explicit Uuid(std::string upper) : m_text(std::move(upper)) {}
    std::string m_text;
};

} // namespace quendal
