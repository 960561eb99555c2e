/*
 * Reduces a client's opening message to values the server accepts. A missing, blank or overlong
 * token is the sole reason to refuse it; an unusable language, level, mode, code or country falls
 * back to its default, and the station count is clamped. toSearch() writes the result out under
 * the same keys, and statsKey() derives the points key from language and level.
 */
#include "server/Greeting.h"

#include <QRegularExpression>

#include "core/race/RaceDefinition.h"
#include "core/race/RaceLimits.h"
#include "server/SafeText.h"

namespace quendal::server {

namespace {

constexpr int kMaxTokenLength = 64;
constexpr int kMaxNameLength = 20;
constexpr int kMaxBuildLength = 16;

// Length is checked after trimming and upper-casing, so " b1 " passes a limit of 2 as "B1". A word
// that is empty, too long or not purely A-Z and 0-9 gives the fallback; it is never cut to fit.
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
    g.token = message.text(protocol::key::token).value_or(QString()).trimmed();
    if (g.token.isEmpty() || g.token.size() > kMaxTokenLength)
        return std::nullopt;
    g.code = upperWord(message.text(protocol::key::code), 12, QString());
    // German needs no test: "de" and an unlisted language both leave the default in place.
    const QString lang = message.text(protocol::key::lang).value_or(QString()).toLower();
    if (lang == QLatin1String("en") || lang == QLatin1String("fa"))
        g.lang = lang;
    static const QStringList levels{"A1", "A2", "B1", "B2", "C1"};
    if (const QString level = upperWord(message.text(protocol::key::level), 2, QString()); levels.contains(level))
        g.level = level;
    const QString mode = message.text(protocol::key::mode).value_or(QString());
    for (const RaceMode known : {RaceMode::speaking, RaceMode::silent})
        if (mode == latin1(rawValue(known)))
            g.mode = mode;
    if (const auto count = message.integer(protocol::key::count))
        g.count = race::clampStationCount(*count); // the room picker offers up to 100
    g.build = safeText(message.text(protocol::key::build).value_or(QString()), kMaxBuildLength);
    const QString country = message.text(protocol::key::country).value_or(QString()).toUpper();
    static const QRegularExpression region(QStringLiteral("^[A-Z]{2}$"));
    if (region.match(country).hasMatch() && country != QLatin1String("ZZ"))
        g.country = country;
    g.name = safeText(message.text(protocol::key::name).value_or(QString()), kMaxNameLength);
    return g;
}

// Leaves out code and count, so from() gives them their defaults again, empty and 10.
QJsonObject Greeting::toSearch() const
{
    namespace key = protocol::key;
    return {{wireText(key::t), wireText(protocol::type::search)},
            {wireText(key::token), token},
            {wireText(key::lang), lang},
            {wireText(key::level), level},
            {wireText(key::mode), mode},
            {wireText(key::build), build},
            {wireText(key::country), country},
            {wireText(key::name), name}};
}

QString Greeting::statsKey() const
{
    return server::statsKey(lang, level);
}

// The test for German is exact, so the language must come in lower case, as from() leaves it: "DE"
// with "A1" would give "DE-A1", a different key from "A1".
QString statsKey(const QString &lang, const QString &level)
{
    if (lang == QLatin1String("de"))
        return level.toUpper();
    return lang.toUpper() + QLatin1Char('-') + level.toUpper();
}

} // namespace quendal::server
