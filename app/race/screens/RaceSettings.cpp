#include "app/race/screens/RaceSettings.h"

#include <QCoreApplication>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LaunchHooks.h"
#include "app/foundation/settings/RaceServerURL.h"
#include "app/race/client/RaceIdentity.h"

namespace quendal {
namespace {

QString key(const char *name) { return QString::fromLatin1(name); }

QString rawOr(const char *name, const QString &fallback)
{
    return GlobalSettings::string(key(name)).value_or(fallback);
}

const QString kMixed = QStringLiteral("mixed");

} // namespace

CEFRLevel raceLevel(const std::string &text) { return levelFromRaw(text).value_or(CEFRLevel::a1); }

CEFRLevel RaceSettings::level() const { return raceLevel(levelText().toStdString()); }

std::int64_t RaceSettings::stations() const
{
    bool ok = false;
    const qlonglong count = GlobalSettings::value(key(RaceIdentity::kStationsKey), RaceIdentity::kDefaultStations)
                                .toLongLong(&ok);
    return ok ? count : RaceIdentity::kDefaultStations;
}

void RaceSettings::setStations(std::int64_t count) const
{
    GlobalSettings::setValue(key(RaceIdentity::kStationsKey), qlonglong(count));
}

QString RaceSettings::modeText() const { return rawOr(kModeKey, kMixed); }

void RaceSettings::setModeText(const QString &raw) const { GlobalSettings::setValue(key(kModeKey), raw); }

RaceMode RaceSettings::mode() const { return raceModeFromRaw(modeText().toStdString()).value_or(RaceMode::mixed); }

QString RaceSettings::focusText() const { return rawOr(kFocusKey, kMixed); }

void RaceSettings::setFocusText(const QString &raw) const { GlobalSettings::setValue(key(kFocusKey), raw); }

RaceFocus RaceSettings::focus() const
{
    return raceFocusFromRaw(focusText().toStdString()).value_or(RaceFocus::mixed);
}

QString RaceSettings::publicLevelText() const { return rawOr(kPublicLevelKey, QString()); }

void RaceSettings::setPublicLevelText(const QString &raw) const { GlobalSettings::setValue(key(kPublicLevelKey), raw); }

QString RaceSettings::server() { return rawOr(kServerKey, QString::fromLatin1(kBuiltInRaceEndpoint)); }

QString RaceSettings::serverLine()
{
    const QString raw = server();
    const std::optional<QUrl> url = raceServerURL(raw);
    const QString host = url ? url->host() : QString();
    return QCoreApplication::translate("RaceSettings", "Server: %1").arg(host.isEmpty() ? raw : host);
}

bool RaceSettings::hideReactions() { return GlobalSettings::value(key(kHideReactionsKey), false).toBool(); }

void RaceSettings::setHideReactions(bool hidden) { GlobalSettings::setValue(key(kHideReactionsKey), hidden); }

bool RaceSettings::takeStartHook(LaunchHooks &run)
{
    if (run.raceStartApplied || !GlobalSettings::value(key(kStartKey), false).toBool())
        return false;
    run.raceStartApplied = true;
    return true;
}

} // namespace quendal
