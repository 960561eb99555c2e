#include "server/Greeting.h"

#include <QRegularExpression>

#include "server/SafeText.h"

namespace quendal::server {

namespace {

constexpr int kMaxTokenLength = 64;
constexpr int kMaxNameLength = 20;
constexpr int kMaxBuildLength = 16;
constexpr int kMinStations = 5;
constexpr int kMaxStations = 50;

QString upperWord(const std::optional<QString> &text, int maxLength, const QString &fallback)
{
    static const QRegularExpression word(QStringLiteral("^[A-Z0-9]+$"));
    if (!text)
        return fallback;
    const QString upper = text->trimmed().toUpper();
    if (upper.isEmpty() || upper.size() > maxLength || !word.match(upper).hasMatch())
        return fallback;
    return upper;
}

} // namespace

std::optional<Greeting> Greeting::from(const WireMessage &message)
{
    Greeting g;
    g.token = message.text("token").value_or(QString()).trimmed();
    if (g.token.isEmpty() || g.token.size() > kMaxTokenLength)
        return std::nullopt;
    g.code = upperWord(message.text("code"), 12, QString());
    const QString lang = message.text("lang").value_or(QString()).toLower();
    if (lang == QLatin1String("en") || lang == QLatin1String("fa"))
        g.lang = lang;
    static const QStringList levels{"A1", "A2", "B1", "B2", "C1"};
    if (const QString level = upperWord(message.text("level"), 2, QString()); levels.contains(level))
        g.level = level;
    const QString mode = message.text("mode").value_or(QString());
    if (mode == QLatin1String("speaking") || mode == QLatin1String("silent"))
        g.mode = mode;
    if (const auto count = message.integer("count"))
        g.count = int(std::clamp<qint64>(*count, kMinStations, kMaxStations));
    g.build = safeText(message.text("build").value_or(QString()), kMaxBuildLength);
    const QString country = message.text("country").value_or(QString()).toUpper();
    static const QRegularExpression region(QStringLiteral("^[A-Z]{2}$"));
    if (region.match(country).hasMatch() && country != QLatin1String("ZZ"))
        g.country = country;
    g.name = safeText(message.text("name").value_or(QString()), kMaxNameLength);
    return g;
}

QJsonObject Greeting::toSearch() const
{
    return {{"t", "search"}, {"token", token}, {"lang", lang},       {"level", level},
            {"mode", mode},  {"build", build}, {"country", country}, {"name", name}};
}

QString Greeting::statsKey() const
{
    return server::statsKey(lang, level);
}

QString statsKey(const QString &lang, const QString &level)
{
    if (lang == QLatin1String("de"))
        return level.toUpper();
    return lang.toUpper() + QLatin1Char('-') + level.toUpper();
}

} // namespace quendal::server
