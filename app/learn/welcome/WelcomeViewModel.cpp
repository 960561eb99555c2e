/*
 * Holds the state behind a welcome flow that goes from native language to level to language
 * package. The vocabulary, readiness and settings stores are handed in by setters, in any order
 * and possibly null, and each setter signals the values that depend on its store. The steps run
 * through confirmNativeLanguage(), chooseLevel() and finish(), which store or log what was decided
 * and then emit pushRequested() or finished(); moving between pages is left to whoever listens.
 * The level rows depend on both settings and readiness, so a change of either rebuilds them.
 */
#include "app/learn/welcome/WelcomeViewModel.h"

#include <array>

#include "app/foundation/log/Log.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/SettingsFollow.h"
#include "app/package/ModelStore.h"
#include "core/vocabulary/NativeLanguage.h"

namespace quendal {
namespace {

struct LevelCard {
    const char *code;
    const char *title;
    const char *detail;
};

// The codes are matched as text against the stored level and are what chooseLevel() expects. The
// titles hold a typographic apostrophe, which is why updateLevels() reads them as UTF-8.
constexpr std::array<LevelCard, 5> kLevelCards{{
    {"A1", "I\u2019m starting out", "Hello, numbers, the first words"},
    {"A2", "I already speak a little", "Everyday talk: doctor, flat, work"},
    {"B1", "I get by in daily life", "Opinions, reasons, longer sentences"},
    {"B2", "I speak well", "Idioms, word choice, formal language"},
    {"C1", "I speak fluently", "Nuance, style, demanding texts"},
}};

using Case = Readiness::PackageStatus::Case;

} // namespace

WelcomeViewModel::WelcomeViewModel(QObject *parent)
    : QObject(parent), m_levels({"code", "title", "detail", "identifier", "current"}, "code")
{
    updateLevels();
}

void WelcomeViewModel::setVocabulary(VocabularyStore *vocabulary)
{
    if (vocabulary == m_vocabulary)
        return;
    // Without this the former vocabulary would go on emitting nativeChanged() here after it was
    // replaced.
    for (const auto &c : m_vocabularyConnections)
        disconnect(c);
    m_vocabularyConnections.clear();
    m_vocabulary = vocabulary;
    if (vocabulary) {
        m_vocabularyConnections
            << connect(vocabulary, &VocabularyStore::languageCodeChanged, this, &WelcomeViewModel::nativeChanged)
            << connect(vocabulary, &VocabularyStore::languageChosenChanged, this, &WelcomeViewModel::nativeChanged);
    }
    emit vocabularyChanged();
    // Emitted for a null vocabulary too, since the button's text then falls back to the request to
    // choose a language.
    emit nativeChanged();
}

void WelcomeViewModel::setReadiness(Readiness *readiness)
{
    if (readiness == m_readiness)
        return;
    // Cut before the new readiness is held, so that progress of the former package no longer
    // refreshes this page.
    for (const auto &c : m_readinessConnections)
        disconnect(c);
    m_readinessConnections.clear();
    m_readiness = readiness;
    if (readiness)
        m_readinessConnections << connect(readiness, &Readiness::packageStatusChanged, this, &WelcomeViewModel::packageChanged);
    // A new container may serve another learning language: its own level key.
    updateLevels();
    emit readinessChanged();
    emit packageChanged();
}

void WelcomeViewModel::setSettings(AppSettings *settings)
{
    // A level written elsewhere (the level test) moves the mark.
    if (!followSettings(*this, m_settings, settings, [this](const QString &key) { return key == learner()->levelKey(); },
                        [this] { updateLevels(); }))
        return;
    // Rebuilt at once as well, because the callback above runs on later changes and the new store
    // may already hold a level.
    updateLevels();
    emit settingsChanged();
}

QObject *WelcomeViewModel::settingsObject() const { return m_settings; }

void WelcomeViewModel::setSettingsObject(QObject *o) { setSettings(qobject_cast<AppSettings *>(o)); }

void WelcomeViewModel::setModels(QObject *models)
{
    if (models == m_models)
        return;
    m_models = models;
    emit modelsChanged();
}

QString WelcomeViewModel::continueTitle() const
{
    if (!m_vocabulary)
        return {};
    const QString code = m_vocabulary->languageCode();
    // An empty code has two meanings: chosen, it is the decision for no translation and the
    // learner may go on; not chosen, it is no decision yet and falls through to the lookup.
    if (m_vocabulary->languageChosen() && code.isEmpty())
        return QStringLiteral("Continue");
    if (const auto language = NativeLanguage::language(code.toStdString()))
        return QStringLiteral("Continue with ") + QString::fromStdString(language->nativeName);
    // An empty title tells continueText() that there is no language to continue with, and it shows
    // the request to choose one instead.
    return {};
}

QString WelcomeViewModel::continueText() const
{
    const QString title = continueTitle();
    return title.isEmpty() ? QStringLiteral("Choose your native language") : title;
}

QString WelcomeViewModel::packageFooter() const
{
    // Without a readiness German is assumed, the same default that learner() uses, so text and
    // level key agree on the language.
    const LearnLanguage language = m_readiness ? m_readiness->language() : LearnLanguage(LearnLanguage::de);
    if (language == LearnLanguage::de)
        return QStringLiteral("Lessons, grammar, dialogs and races open as soon as the package is here. Until then you "
                              "can look up words and speak your own words.");
    return QStringLiteral("Lessons, words, grammar, dialogs and races open as soon as the package is here.");
}

Readiness::StatusCase WelcomeViewModel::packageState() const
{
    return m_readiness ? m_readiness->packageStatusCase() : Readiness::StatusCase::Unknown;
}

// Puts the button's title and the package action side by side for each status, so that
// offersPackageAction() and doneTitle() cannot disagree. The action goes with the three states in
// which no package is present or coming: missing, failed and offline.
WelcomeViewModel::BottomBar WelcomeViewModel::bottomBar(const Readiness::PackageStatus &status)
{
    switch (status.which()) {
    case Case::missing:
    case Case::failed:
    case Case::offline:
        return {true, QStringLiteral("Continue without the language package")};
    case Case::waitingForWiFi:
        return {false, QStringLiteral("Continue, downloads on Wi-Fi")};
    case Case::downloading:
        return {false, QStringLiteral("Continue, download running")};
    case Case::ready:
        return {false, QStringLiteral("Start learning")};
    // Listed by name and not as a default, so a compiler that warns about unhandled enum values
    // can point out a new status.
    case Case::unknown:
    case Case::preparing:
        break;
    }
    return {false, QStringLiteral("Continue")};
}

bool WelcomeViewModel::offersPackageAction() const
{
    // No readiness counts as a missing package, in line with doneTitle(), which then takes the
    // title for missing.
    return !m_readiness || bottomBar(m_readiness->packageStatus()).packageAction;
}

QString WelcomeViewModel::doneTitle() const
{
    return m_readiness ? bottomBar(m_readiness->packageStatus()).title
                       : bottomBar(Readiness::PackageStatus::missing(0)).title;
}

bool WelcomeViewModel::hasStoredLevel() const
{
    const std::optional<LearnerSettings> learner = this->learner();
    // Asks for the stored value itself and not for level(), which yields a level to work with in
    // any case and so could not show whether one was chosen.
    return learner && learner->storedLevel().has_value();
}

QString WelcomeViewModel::storedLevel() const
{
    const std::optional<LearnerSettings> learner = this->learner();
    return learner ? learner->level() : QStringLiteral("A1");
}

void WelcomeViewModel::confirmNativeLanguage()
{
    // The lines below use m_vocabulary without a check, so canContinue() has to be false while
    // there is none.
    if (!canContinue())
        return;
    // A language that was merely suggested becomes the learner's choice by continuing with it. One
    // already chosen is not set a second time.
    if (!m_vocabulary->languageChosen())
        m_vocabulary->setNativeLanguage(m_vocabulary->languageCode());
    emit pushRequested(QStringLiteral("level"));
}

void WelcomeViewModel::chooseLevel(const QString &code)
{
    // Without settings the level is not kept, yet the flow still moves on to the next page.
    if (const std::optional<LearnerSettings> learner = this->learner())
        learner->setLevel(code);
    Log::line(QStringLiteral("welcome: level ") + code);
    emit pushRequested(QStringLiteral("setup"));
}

void WelcomeViewModel::finish(bool withoutPackage)
{
    // Going on without the package outranks the status, so the log shows the learner's decision
    // and not, say, that a download had failed. Without a readiness the reason stays empty.
    const QString reason = withoutPackage ? QStringLiteral("without package")
                           : m_readiness                 ? m_readiness->packageStatus().caseName()
                                                         : QString();
    Log::line(QStringLiteral("welcome: done (package ") + reason + QLatin1Char(')'));
    emit finished();
}

void WelcomeViewModel::updateLevels()
{
    // Needed beside the level because storedLevel() answers "A1" when there are no settings;
    // comparing codes alone would mark the A1 row for a learner who has chosen nothing.
    const bool stored = hasStoredLevel();
    const QString level = storedLevel();
    QList<QVariantMap> rows;
    for (const LevelCard &card : kLevelCards) {
        const QString code = QString::fromLatin1(card.code);
        rows.append({{QStringLiteral("code"), code},
                     {QStringLiteral("title"), QString::fromUtf8(card.title)},
                     {QStringLiteral("detail"), QString::fromUtf8(card.detail)},
                     {QStringLiteral("identifier"), QStringLiteral("welcome.level.") + code},
                     {QStringLiteral("current"), stored && level == code}});
    }
    m_levels.setRows(rows);
}

std::optional<LearnerSettings> WelcomeViewModel::learner() const
{
    if (!m_settings)
        return std::nullopt;
    // Built on each call from the readiness held at that moment, so after a change of learning
    // language the next read or write uses that language's level.
    return LearnerSettings(*m_settings, m_readiness ? m_readiness->language() : LearnLanguage(LearnLanguage::de));
}

} // namespace quendal
