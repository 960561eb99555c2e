#pragma once
// One of the learner's own words (typed, imported or taken over from a screen), as kept in
// "words.json". Its identity in lists is `id`; equality compares every field.
#include <optional>
#include <string>

#include <QByteArray>
#include <QList>
#include <QVariantMap>

#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"
#include "core/text/Uuid.h"
#include "core/time/Instant.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

struct SavedWord {
    Uuid id;
    std::string text;                               // as the learner wrote it
    Instant addedAt;
    std::optional<std::string> source;              // "own", "import", "road", "review"; absent: a practice screen
    std::optional<Article> article;
    // True: the learner chose no article, over the dictionary's. Never together with `article`.
    std::optional<bool> noArticle;
    std::optional<std::string> plural;
    std::optional<std::string> translation;
    std::optional<std::string> example;
    std::optional<std::string> exampleTranslation;
    std::optional<std::string> translationSource;   // short tag of the word editor


    // "id", "text" and "addedAt" required; the optional keys may be missing or null; an article
    // other than "der", "die" or "das" fails.
    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &SavedWord::id),
                          json::field("text", &SavedWord::text),
                          json::field("addedAt", &SavedWord::addedAt),
                          json::field("source", &SavedWord::source),
                          json::field("article", &SavedWord::article),
                          json::field("noArticle", &SavedWord::noArticle),
                          json::field("plural", &SavedWord::plural),
                          json::field("translation", &SavedWord::translation),
                          json::field("example", &SavedWord::example),
                          json::field("exampleTranslation", &SavedWord::exampleTranslation),
                          json::field("translationSource", &SavedWord::translationSource)};
    }
    // Absent fields are left out.

    // For the views: every present field under its name, "id" as text, "addedAt" in seconds
    // since 1970 (a JavaScript date wants milliseconds: multiply by 1000).
    QVariantMap toVariant() const;
    // Every name toVariant() may use, in field order.
    static QList<QByteArray> viewRoles();
};

} // namespace quendal
