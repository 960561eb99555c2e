/*
 * Keeps two lists of language cards, those ready to learn and those to come, in step with the
 * settings store. Each list is rebuilt whole from the interface language and either the chosen
 * code or the set of wishes. A tap here updates the settings and the cards together, while a
 * choice written elsewhere arrives through readChosen().
 */
#include "app/learn/welcome/LanguageChoiceModel.h"

#include <QLocale>

#include <algorithm>

#include "app/foundation/log/Log.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LanguageNames.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/settings/SettingsFollow.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

LanguageChoiceModel::LanguageChoiceModel(QObject *parent)
    : QObject(parent),
      m_interfaceLanguage(QLocale().bcp47Name()),
      m_ready({"code", "name", "detail", "offer", "promise", "picture", "selected"}, "code"),
      m_comingSoon({"code", "name", "detail", "picture", "wished", "badge"}, "code")
{
    // The cards exist before a settings store is set, with none selected and none wished.
    updateReady();
    updateComingSoon();
}

void LanguageChoiceModel::setSettings(AppSettings *settings)
{
    // The filter lets only the learning language's key through to readChosen(). Wishes are read
    // once per store and afterwards kept up to date by toggleWish().
    if (!followSettings(*this, m_settings, settings,
                        [](const QString &key) { return key == QLatin1String(LearnLanguage::kSettingKey); },
                        [this] { readChosen(); }))
        return;
    // Both reads come before settingsChanged, so its handlers find the new store's choice and
    // wishes.
    readWishes();
    readChosen();
    emit settingsChanged();
}

QObject *LanguageChoiceModel::settingsObject() const { return m_settings; }

void LanguageChoiceModel::setSettingsObject(QObject *o) { setSettings(qobject_cast<AppSettings *>(o)); }

void LanguageChoiceModel::readWishes()
{
    // Cleared first so that wishes from a previous store do not carry over; without a store the
    // set stays empty.
    m_wishes.clear();
    // An absent or unreadable list is no wishes; one wish reads back from the file as plain text.
    const QVariant stored = m_settings ? m_settings->value(QLatin1String(kWishesKey)) : QVariant();
    if (stored.canConvert<QStringList>())
        for (const QString &code : stored.toStringList())
            if (!code.isEmpty())
                m_wishes.insert(code);
    updateComingSoon();
}

void LanguageChoiceModel::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged();
}

QString LanguageChoiceModel::modeText() const
{
    return m_mode == Mode::Welcome ? QStringLiteral("welcome") : QStringLiteral("settings");
}

QString LanguageChoiceModel::title() const
{
    return m_mode == Mode::Settings ? QStringLiteral("Learning language") : QString();
}

QString LanguageChoiceModel::continueText() const
{
    return m_chosen.isEmpty() ? QStringLiteral("Choose a language") : QStringLiteral("Continue");
}

QStringList LanguageChoiceModel::wishes() const
{
    // A QSet has no fixed order; sorting makes the same wishes always give the same stored list.
    QStringList sorted(m_wishes.begin(), m_wishes.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void LanguageChoiceModel::setInterfaceLanguage(const QString &tag)
{
    m_interfaceLanguage = tag;
    // Both lists carry names written for the learner, so both are rebuilt.
    updateReady();
    updateComingSoon();
}

QString LanguageChoiceModel::ownName(const QString &code)
{
    if (code == QLatin1String("de"))
        return QStringLiteral("Deutsch");
    if (code == QLatin1String("en"))
        return QStringLiteral("English");
    if (code == QLatin1String("fa"))
        return QStringLiteral("فارسی");
    // A language without an entry above appears under its bare code.
    return code;
}

namespace {

// The levels whose units are installed for the language, in order.
QStringList installedLevels(LearnLanguage language)
{
    QStringList levels;
    for (const CEFRLevel level : kAllLevels) {
        const QString code = QString::fromLatin1(rawValue(level).data(), qsizetype(rawValue(level).size()));
        // A level counts as installed when the language has content under its name, such as
        // "units-A1".
        if (language.contentURL(QStringLiteral("units-") + code))
            levels.append(code);
    }
    return levels;
}

} // namespace

QString LanguageChoiceModel::promise(LearnLanguage language)
{
    // Uses the same check as offer(), so a card promises offline use only when it also names a
    // level.
    return installedLevels(language).isEmpty() ? QString() : QStringLiteral("One download, then it works offline");
}

QString LanguageChoiceModel::offer(LearnLanguage language)
{
    const QStringList levels = installedLevels(language);
    if (levels.isEmpty())
        return QStringLiteral("Lessons not installed yet");
    // Names just the first and last installed level: A1, A2 and B1 give "A1 – B1", and A1 alone
    // gives "A1".
    const QString range = levels.size() == 1 ? levels.front() : levels.front() + QStringLiteral(" – ") + levels.back();
    return range + QStringLiteral(" · lessons, games, races, pronunciation check");
}

QString LanguageChoiceModel::pictureUrl(const QString &code)
{
    return QStringLiteral("qrc:/resources/lang-") + code + QStringLiteral(".jpg");
}

void LanguageChoiceModel::choose(const QString &code)
{
    if (!m_settings)
        return;
    // If the store reports the write at once, readChosen() has already taken the code over and the
    // block below is skipped. Either way a new choice emits chosenChanged once.
    m_settings->setValue(QLatin1String(LearnLanguage::kSettingKey), code);
    if (code != m_chosen) {
        m_chosen = code;
        updateReady();
        emit chosenChanged();
    }
    Log::line(QStringLiteral("language: learn ") + code + QStringLiteral(" (") + modeText() + QLatin1Char(')'));
    // Comes last, when the choice is stored and the cards are updated. Tapping the card already
    // selected closes the sheet too.
    if (m_mode == Mode::Settings)
        emit dismissRequested();
}

void LanguageChoiceModel::toggleWish(const QString &code)
{
    if (!m_settings)
        return;
    // remove() returns false when the code was not in the set, which is exactly when the tap has
    // to add it.
    if (!m_wishes.remove(code))
        m_wishes.insert(code);
    m_settings->setValue(QLatin1String(kWishesKey), wishes());
    updateComingSoon();
}

void LanguageChoiceModel::readChosen()
{
    const QString chosen =
        m_settings ? m_settings->string(QLatin1String(LearnLanguage::kSettingKey)).value_or(QString()) : QString();
    // Stops here when the stored code is the one already shown, as after a write by choose(), so
    // no second signal goes out.
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    updateReady();
    emit chosenChanged();
}

void LanguageChoiceModel::updateReady()
{
    QList<QVariantMap> rows;
    for (const LearnLanguage language : LearnLanguage::allCases) {
        const QString code = language.rawValue();
        const QString own = ownName(code);
        const QString local = language.displayName(m_interfaceLanguage);
        // The detail is dropped when it would repeat the name: with a German interface the card
        // "Deutsch" has none, with an English one it says "German".
        rows.append({{"code", code},
                     {"name", own},
                     {"detail", local == own ? QString() : local},
                     {"offer", offer(language)},
                     {"promise", promise(language)},
                     {"picture", pictureUrl(code)},
                     {"selected", code == m_chosen}});
    }
    m_ready.setRows(rows);
}

void LanguageChoiceModel::updateComingSoon()
{
    QList<QVariantMap> rows;
    for (const auto &[code, own] : LearnLanguage::comingSoon()) {
        const QString local = languageName(code, m_interfaceLanguage);
        // Decides both the mark and the badge, so "Noted" appears only on a wished card.
        const bool wished = m_wishes.contains(code);
        rows.append({{"code", code},
                     {"name", own},
                     {"detail", local.isEmpty() ? code : local},
                     {"picture", pictureUrl(code)},
                     {"wished", wished},
                     {"badge", wished ? QStringLiteral("Noted") : QStringLiteral("Soon")}});
    }
    m_comingSoon.setRows(rows);
}

} // namespace quendal
