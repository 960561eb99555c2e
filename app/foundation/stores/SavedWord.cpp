/*
 * Turns a saved word into the map that the views read. The required fields go in unconditionally
 * and the optional ones only when they hold a value, while viewRoles() names the full set, so a
 * new field needs an entry in both.
 */
#include "app/foundation/stores/SavedWord.h"

namespace quendal {
namespace {

void putText(QVariantMap &map, const char *key, const std::optional<std::string> &value)
{
    if (value)
        map.insert(QString::fromLatin1(key), QString::fromStdString(*value));
}

} // namespace

QVariantMap SavedWord::toVariant() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), QString::fromStdString(id.text()));
    map.insert(QStringLiteral("text"), QString::fromStdString(text));
    map.insert(QStringLiteral("addedAt"), addedAt.unixSeconds());
    putText(map, "source", source);
    // The length is passed along with the data, so the conversion does not rely on a terminating
    // zero.
    if (article)
        map.insert(QStringLiteral("article"), QString::fromLatin1(rawValue(*article).data(), qsizetype(rawValue(*article).size())));
    // Tests presence, not truth: a stored false is inserted as false, and only an absent value
    // leaves the key out.
    if (noArticle)
        map.insert(QStringLiteral("noArticle"), *noArticle);
    putText(map, "plural", plural);
    putText(map, "translation", translation);
    putText(map, "example", example);
    putText(map, "exampleTranslation", exampleTranslation);
    putText(map, "translationSource", translationSource);
    return map;
}

QList<QByteArray> SavedWord::viewRoles()
{
    return {"id", "text", "addedAt", "source", "article", "noArticle", "plural", "translation", "example", "exampleTranslation",
            "translationSource"};
}

} // namespace quendal
