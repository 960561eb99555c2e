#include "app/foundation/stores/SavedWord.h"

namespace quendal {
namespace {

void putText(QVariantMap &map, const char *key, const std::optional<std::string> &value)
{
    if (value)
        map.insert(QString::fromLatin1(key), QString::fromStdString(*value));
}

} // namespace

SavedWord SavedWord::decode(const json::Node &n)
{
    return SavedWord{
        .id = n.required<Uuid>("id"),
        .text = n.required<std::string>("text"),
        .addedAt = n.required<Instant>("addedAt"),
        .source = n.optional<std::string>("source"),
        .article = n.optional<Article>("article"),
        .plural = n.optional<std::string>("plural"),
        .translation = n.optional<std::string>("translation"),
        .example = n.optional<std::string>("example"),
        .exampleTranslation = n.optional<std::string>("exampleTranslation"),
        .translationSource = n.optional<std::string>("translationSource"),
    };
}

json::Json SavedWord::toJson() const
{
    json::Json out = json::Json::object();
    json::put(out, "id", id);
    json::put(out, "text", text);
    json::put(out, "addedAt", addedAt);
    json::putOptional(out, "source", source);
    json::putOptional(out, "article", article);
    json::putOptional(out, "plural", plural);
    json::putOptional(out, "translation", translation);
    json::putOptional(out, "example", example);
    json::putOptional(out, "exampleTranslation", exampleTranslation);
    json::putOptional(out, "translationSource", translationSource);
    return out;
}

QVariantMap SavedWord::toVariant() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), QString::fromStdString(id.text()));
    map.insert(QStringLiteral("text"), QString::fromStdString(text));
    map.insert(QStringLiteral("addedAt"), addedAt.unixSeconds());
    putText(map, "source", source);
    if (article)
        map.insert(QStringLiteral("article"), QString::fromLatin1(rawValue(*article).data(), qsizetype(rawValue(*article).size())));
    putText(map, "plural", plural);
    putText(map, "translation", translation);
    putText(map, "example", example);
    putText(map, "exampleTranslation", exampleTranslation);
    putText(map, "translationSource", translationSource);
    return map;
}

QList<QByteArray> SavedWord::viewRoles()
{
    return {"id", "text", "addedAt", "source", "article", "plural", "translation", "example", "exampleTranslation",
            "translationSource"};
}

} // namespace quendal
