/*
 * Keeps one current service container and replaces it as a whole. Writes to the two settings,
 * through the setters here or from elsewhere, meet in settingChanged(), which compares the stored
 * value with the cached one and acts only on a difference. A new container goes through
 * replaceServices(), which swaps it in, ties the error centre, shell and script to it, and then
 * signals. The getters read from the current container at each call, so servicesChanged is enough
 * for QML to pick up the new objects.
 */
#include "app/shell/QuendalApp.h"

#include <stdexcept>

#include <QJSEngine>
#include <QTimer>

#include "app/audio/sentences/SentenceLibrary.h"
#include "app/foundation/content/ContentStore.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/devices/Haptics.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/stores/CustomRoadStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/package/ModelStore.h"
#include "app/package/Readiness.h"
#include "app/road/model/RoadCatalog.h"
#include "app/road/session/screens/RoadSettings.h"
#include "app/shell/ShellForQml.h"
#include "app/speech/SpeechSettings.h"
#include "app/speech/views/SyllableSource.h"
#include "app/ui/LearningScript.h"
#include "app/ui/ShellSettings.h"
#include "app/ui/Theme.h"

namespace quendal {
namespace {

QuendalApp *g_instance = nullptr;

} // namespace

QuendalApp::QuendalApp(AppServicesMakers makers, ErrorCenter &errors, QObject *parent)
    : QObject(parent), m_makers(std::move(makers)), m_errors(errors)
{
    // Checked before g_instance is set, so this failure leaves no pointer to an object that was
    // never finished.
    if (!m_makers.settings)
        throw std::invalid_argument("the application needs the settings store");
    g_instance = this;
    // Every container of the run and QML share one object of each of the settings and the haptics.
    if (!m_makers.speechSettings)
        m_makers.speechSettings = std::make_shared<SpeechSettings>(*m_makers.settings, nullptr);
    // The shared object is also stored in m_makers, from which every later container is built, so
    // QML and the containers keep the same one.
    SpeechSettings::shareWithQml(m_makers.speechSettings.get());
    if (!m_makers.roadSettings)
        m_makers.roadSettings = std::make_shared<RoadSettings>(*m_makers.settings, nullptr);
    RoadSettings::shareWithQml(m_makers.roadSettings.get());
    if (!m_makers.haptics)
        m_makers.haptics = std::make_shared<DeviceHaptics>(nullptr);
    Haptics::shareWithQml(m_makers.haptics.get());
    m_shellSettings = std::make_unique<ShellSettings>(*m_makers.settings, nullptr);
    ShellSettings::shareWithQml(m_shellSettings.get());
    // The theme refers to the shell settings; it is declared after them in the class and so is
    // destroyed before them.
    m_theme = std::make_unique<Theme>(*m_shellSettings, nullptr);
    Theme::shareWithQml(m_theme.get());
    // Has to come before windowIdentity() is asked for the stored settings, because that reads the
    // container's serial. During this call the welcome still counts as not shown, so m_identity is
    // "first-run" for the moment.
    replaceServices(std::make_shared<AppServices>(nullptr, m_makers));
    m_learnLanguage = m_makers.settings->value(QLatin1String(LearnLanguage::kSettingKey), QStringLiteral("de")).toString();
    m_didShowWelcome = m_makers.settings->value(QLatin1String(kDidShowWelcomeKey), false).toBool();
    // Put right without a signal, now that the stored settings are known.
    m_identity = windowIdentity();
    // Connected last, so that a setting written while the first container is being made does not
    // build another one.
    connect(m_makers.settings, &AppSettings::changed, this, &QuendalApp::settingChanged);
}

QuendalApp::~QuendalApp()
{
    // Cleared only if it still points here, since a later object would have put itself in its
    // place.
    if (g_instance == this)
        g_instance = nullptr;
}

QuendalApp *QuendalApp::instance() { return g_instance; }

QuendalApp *QuendalApp::create(QQmlEngine *, QJSEngine *)
{
    // QML would otherwise take ownership of the returned object and delete it with the engine.
    // Before the application object is made, the result is null.
    if (g_instance)
        QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
    return g_instance;
}

void QuendalApp::showIn(QQmlEngine &engine)
{
    // Held through a QPointer, so replaceServices() skips the script once it has been destroyed.
    m_script = &LearningScript::of(engine);
    m_script->setLanguage(m_services->language());
}

QString QuendalApp::windowIdentity() const
{
    // Leaves out language and serial, so a container replaced before the welcome has been shown
    // does not rebuild the view tree. Afterwards "de" with serial 3 gives "de-3".
    if (!m_didShowWelcome)
        return QStringLiteral("first-run");
    return m_learnLanguage + QLatin1Char('-') + QString::number(m_services->serial());
}

void QuendalApp::setLearnLanguage(const QString &code)
{
    m_makers.settings->setValue(QLatin1String(LearnLanguage::kSettingKey), code);
    // Called directly as well as through the settings' signal. Whichever comes second finds the
    // cached value already equal and returns.
    settingChanged(QLatin1String(LearnLanguage::kSettingKey));
}

void QuendalApp::setDidShowWelcome(bool shown)
{
    m_makers.settings->setValue(QLatin1String(kDidShowWelcomeKey), shown);
    settingChanged(QLatin1String(kDidShowWelcomeKey));
}

void QuendalApp::settingChanged(const QString &key)
{
    if (key == QLatin1String(LearnLanguage::kSettingKey)) {
        const QString code = m_makers.settings->value(key, QStringLiteral("de")).toString();
        // Without this test the second call for one write would throw away the container that the
        // first has just built.
        if (code == m_learnLanguage)
            return;
        // Cached before the container is replaced, so that updateIdentity() sees the new code and
        // the new serial together and the window is rebuilt once, not twice.
        m_learnLanguage = code;
        // Handlers of this signal still find the old container; the new one is made in the next
        // step.
        emit learnLanguageSettingChanged();
        learnLanguageChanged();
    } else if (key == QLatin1String(kDidShowWelcomeKey)) {
        const bool shown = m_makers.settings->value(key, false).toBool();
        if (shown == m_didShowWelcome)
            return;
        m_didShowWelcome = shown;
        emit didShowWelcomeChanged();
        // The container stays as it is; the identity alone moves, from "first-run" to language and
        // serial or back.
        updateIdentity();
    }
}

// Passes the current container as the one to carry over from, where learnLanguageChanged() passes
// null to start afresh.
void QuendalApp::rebuildServices() { replaceServices(std::make_shared<AppServices>(m_services.get(), m_makers)); }

void QuendalApp::learnLanguageChanged() { replaceServices(std::make_shared<AppServices>(nullptr, m_makers)); }

void QuendalApp::replaceServices(std::shared_ptr<AppServices> services)
{
    // The local pointer keeps the old container alive through the signals below, while views may
    // still be using its objects.
    std::shared_ptr<AppServices> previous = std::exchange(m_services, std::move(services));
    attach();
    // The shell's views of the new container are made over its language.
    ShellForQml::share(*m_makers.settings, m_services->language());
    if (m_script)
        m_script->setLanguage(m_services->language());
    // Sent before the identity changes, so the view tree rebuilt for the new identity already
    // reads the new container.
    emit servicesChanged();
    updateIdentity();
    // The views of the old container let go of it when the event loop next runs.
    if (previous)
        QTimer::singleShot(0, this, [previous] {});
}

void QuendalApp::attach() { m_errors.attach(m_services->errorCenterView()); }

void QuendalApp::updateIdentity()
{
    const QString identity = windowIdentity();
    // An unchanged identity sends no signal, which spares the views a rebuild.
    if (identity == m_identity)
        return;
    m_identity = identity;
    emit windowIdentityChanged();
}

// These getters do not test m_services, which is set from the constructor on. The pointers are
// borrowed from the container, so a caller should fetch them again after servicesChanged and not
// keep them.
QObject *QuendalApp::recordingStore() const { return m_services->store().get(); }
QObject *QuendalApp::modelStore() const { return m_services->models().get(); }
QObject *QuendalApp::wordListStore() const { return m_services->wordList().get(); }
QObject *QuendalApp::customRoadStore() const { return m_services->customRoads().get(); }
QObject *QuendalApp::roadCatalog() const { return m_services->catalog().get(); }
QObject *QuendalApp::wordProgressStore() const { return m_services->wordProgress().get(); }
QObject *QuendalApp::vocabularyStore() const { return m_services->vocabulary().get(); }
QObject *QuendalApp::learningStore() const { return m_services->learning().get(); }
QObject *QuendalApp::contentStore() const { return m_services->content().get(); }
QObject *QuendalApp::sentenceLibrary() const { return m_services->sentences().get(); }
Readiness *QuendalApp::readiness() const { return m_services->readiness().get(); }
// From here on the container gives references, so these getters take an address and do not return
// null.
QObject *QuendalApp::syllableSource() const { return &m_services->syllables(); }
WordsEnvironment *QuendalApp::wordsEnvironment() const { return &m_services->words(); }
PlayEnvironment *QuendalApp::playEnvironment() const { return &m_services->play(); }
RoadEnvironment *QuendalApp::roadEnvironment() const { return &m_services->road(); }
LearnEnvironment *QuendalApp::learnEnvironment() const { return &m_services->learn(); }

} // namespace quendal
