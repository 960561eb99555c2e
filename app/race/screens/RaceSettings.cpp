/*
 * Typed access to the race choices over the given store. Nothing is cached, so every getter sees
 * what was stored last, and the setters can be const because they change the store and not this
 * object. Mode, focus and public level are written as raw text without a check; mode() and focus()
 * resolve an unknown text to mixed when reading, and the stored text stays as it was.
 */
#include "app/race/screens/RaceSettings.h"

#include <QCoreApplication>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LaunchHooks.h"
#include "app/foundation/settings/RaceServerURL.h"
#include "app/race/client/RaceIdentity.h"

namespace quendal {
namespace {

QString key(const char *name) { return QString::fromLatin1(name); }

const QString kMixed = QStringLiteral("mixed");

} // namespace

// The fallback replaces an absent value only. A stored text that names no choice passes through,
// and the typed getters deal with it.
QString RaceSettings::rawOr(const char *name, const QString &fallback) const
{
    return m_settings.string(key(name)).value_or(fallback);
}

CEFRLevel raceLevel(const std::string &text) { return levelFromRaw(text).value_or(CEFRLevel::a1); }

CEFRLevel RaceSettings::level() const { return raceLevel(levelText().toStdString()); }

std::int64_t RaceSettings::stations() const
{
    // toLongLong gives 0 for text that is no number, so only ok tells such text from a stored 0,
    // which is returned as 0.
    bool ok = false;
    const qlonglong count = m_settings.value(key(RaceIdentity::kStationsKey), RaceIdentity::kDefaultStations)
                                .toLongLong(&ok);
    return ok ? count : RaceIdentity::kDefaultStations;
}

void RaceSettings::setStations(std::int64_t count) const
{
    m_settings.setValue(key(RaceIdentity::kStationsKey), qlonglong(count));
}

QString RaceSettings::modeText() const { return rawOr(kModeKey, kMixed); }

void RaceSettings::setModeText(const QString &raw) const { m_settings.setValue(key(kModeKey), raw); }

RaceMode RaceSettings::mode() const { return raceModeFromRaw(modeText().toStdString()).value_or(RaceMode::mixed); }

QString RaceSettings::focusText() const { return rawOr(kFocusKey, kMixed); }

void RaceSettings::setFocusText(const QString &raw) const { m_settings.setValue(key(kFocusKey), raw); }

RaceFocus RaceSettings::focus() const
{
    return raceFocusFromRaw(focusText().toStdString()).value_or(RaceFocus::mixed);
}

QString RaceSettings::publicLevelText() const { return rawOr(kPublicLevelKey, QString()); }

void RaceSettings::setPublicLevelText(const QString &raw) const { m_settings.setValue(key(kPublicLevelKey), raw); }

QString RaceSettings::server() const { return rawOr(kServerKey, QString::fromLatin1(kBuiltInRaceEndpoint)); }

QString RaceSettings::serverLine() const
{
    const QString raw = server();
    const std::optional<QUrl> url = raceServerURL(raw);
    // An address that cannot be read and one without a host both leave this empty, and the line
    // then shows the raw setting.
    const QString host = url ? url->host() : QString();
    return QCoreApplication::translate("RaceSettings", "Server: %1").arg(host.isEmpty() ? raw : host);
}

bool RaceSettings::hideReactions() const { return m_settings.value(key(kHideReactionsKey), false).toBool(); }

void RaceSettings::setHideReactions(bool hidden) const { m_settings.setValue(key(kHideReactionsKey), hidden); }

bool RaceSettings::takeStartHook(LaunchHooks &run) const
{
    // The run is marked only when the key is set, so asking while it is unset does not use up the
    // one start. The key itself stays stored; the mark in run is what stops a second start.
    if (run.raceStartApplied || !m_settings.value(key(kStartKey), false).toBool())
        return false;
    run.raceStartApplied = true;
    return true;
}

} // namespace quendal
