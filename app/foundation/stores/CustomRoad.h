#pragma once
// A sound road the learner made: a name, its words and optionally a sound topic to focus on.
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QVariantMap>

#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"
#include "core/text/Uuid.h"
#include "core/time/Instant.h"

namespace quendal {

struct CustomRoad {
    Uuid id;
    std::string name;
    std::vector<std::string> words;        // in order; from the editor at most 30
    std::optional<std::string> focusTopic; // a sound topic's identifier
    Instant created;


    // Every member but "focusTopic" required; unknown members ignored.
    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &CustomRoad::id),
                          json::field("name", &CustomRoad::name),
                          json::field("words", &CustomRoad::words),
                          json::field("focusTopic", &CustomRoad::focusTopic),
                          json::field("created", &CustomRoad::created)};
    }

    // For the views: the fields under their names ("created" in seconds since 1970;
    // "focusTopic" only when present).
    QVariantMap toVariant() const;
    // Every name toVariant() may use, in field order.
    static QList<QByteArray> viewRoles();
};

} // namespace quendal
