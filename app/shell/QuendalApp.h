#pragma once
// The application object: holds the current service container and the two settings the window
// depends on, "learnLanguage" (default "de", kept as stored text) and "didShowWelcome" (default
// false). It builds the first container when made, a container that keeps the package machinery
// when the readiness counts new package content, and one with nothing kept when the learning
// language changes. Both settings are followed wherever they are written. The window shows the root view under windowIdentity: "first-run" until the
// welcome has been shown, then "<learnLanguage>-<serial>", so every new container rebuilds the
// whole view tree. Every container is attached to the error centre once. One per process, on
// the UI thread; QML's singleton "QuendalApp" is that one.
#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/lessons/LearnEnvironment.h"
#include "app/package/Readiness.h"
#include "app/shell/AppServices.h"
#include "app/road/session/screens/RoadEnvironment.h"
#include "app/words/WordsEnvironment.h"
#include "app/play/PlayEnvironment.h"

class QQmlEngine;
class QJSEngine;

namespace quendal {

class ErrorCenter;
class LearningScript;
class ShellSettings;
class Theme;

class QuendalApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString windowIdentity READ windowIdentity NOTIFY windowIdentityChanged)
    Q_PROPERTY(QString learnLanguage READ learnLanguage WRITE setLearnLanguage NOTIFY learnLanguageSettingChanged)
    Q_PROPERTY(bool didShowWelcome READ didShowWelcome WRITE setDidShowWelcome NOTIFY didShowWelcomeChanged)
    // The view environment: the container's members the views take, in the container's order.
    Q_PROPERTY(QObject *store READ recordingStore NOTIFY servicesChanged)
    Q_PROPERTY(QObject *models READ modelStore NOTIFY servicesChanged)
    Q_PROPERTY(QObject *wordList READ wordListStore NOTIFY servicesChanged)
    Q_PROPERTY(QObject *customRoads READ customRoadStore NOTIFY servicesChanged)
    Q_PROPERTY(QObject *catalog READ roadCatalog NOTIFY servicesChanged)
    Q_PROPERTY(QObject *wordProgress READ wordProgressStore NOTIFY servicesChanged)
    Q_PROPERTY(QObject *vocabulary READ vocabularyStore NOTIFY servicesChanged)
    Q_PROPERTY(QObject *learning READ learningStore NOTIFY servicesChanged)
    Q_PROPERTY(QObject *content READ contentStore NOTIFY servicesChanged)
    Q_PROPERTY(QObject *sentences READ sentenceLibrary NOTIFY servicesChanged)
    Q_PROPERTY(quendal::Readiness *readiness READ readiness NOTIFY servicesChanged)
    // The written syllables every screen shares (a SyllableSource).
    Q_PROPERTY(QObject *syllables READ syllableSource NOTIFY servicesChanged)
    // The tabs' environments, made by the container.
    Q_PROPERTY(quendal::WordsEnvironment *words READ wordsEnvironment NOTIFY servicesChanged)
    Q_PROPERTY(quendal::PlayEnvironment *play READ playEnvironment NOTIFY servicesChanged)
    Q_PROPERTY(quendal::RoadEnvironment *road READ roadEnvironment NOTIFY servicesChanged)
    Q_PROPERTY(quendal::LearnEnvironment *learn READ learnEnvironment NOTIFY servicesChanged)

public:
    static constexpr char kDidShowWelcomeKey[] = "didShowWelcome";

    // Builds the first container with `makers` and attaches it to `errors`.
    explicit QuendalApp(AppServicesMakers makers, ErrorCenter &errors, QObject *parent = nullptr);
    ~QuendalApp() override;

    // The process's application object, once made.
    static QuendalApp *instance();
    static QuendalApp *create(QQmlEngine *, QJSEngine *);

    const std::shared_ptr<AppServices> &services() const { return m_services; }
    // The engine that shows the window: from now on its learning script (how the views write
    // the learning language) follows the current container's language.
    void showIn(QQmlEngine &engine);
    QString windowIdentity() const;

    QString learnLanguage() const { return m_learnLanguage; }
    // Stores the code; a change of value builds a container with nothing kept.
    void setLearnLanguage(const QString &code);
    bool didShowWelcome() const { return m_didShowWelcome; }
    void setDidShowWelcome(bool shown);

    // A new container from the current one (new package content has arrived): the root view's
    // action for it.
    Q_INVOKABLE void rebuildServices();
    // A new container with nothing kept (the learning language has changed).
    void learnLanguageChanged();

    QObject *recordingStore() const;
    QObject *modelStore() const;
    QObject *wordListStore() const;
    QObject *customRoadStore() const;
    QObject *roadCatalog() const;
    QObject *wordProgressStore() const;
    QObject *vocabularyStore() const;
    QObject *learningStore() const;
    QObject *contentStore() const;
    QObject *sentenceLibrary() const;
    Readiness *readiness() const;
    QObject *syllableSource() const;
    WordsEnvironment *wordsEnvironment() const;
    PlayEnvironment *playEnvironment() const;
    RoadEnvironment *roadEnvironment() const;
    LearnEnvironment *learnEnvironment() const;

signals:
    void windowIdentityChanged();
    void learnLanguageSettingChanged();
    void didShowWelcomeChanged();
    void servicesChanged();
    // The root view's refresh of the current readiness has ended: the package check is over.
    void packageCheckEnded();

private:
    void replaceServices(std::shared_ptr<AppServices> services);
    // Takes up a changed "learnLanguage" or "didShowWelcome".
    void settingChanged(const QString &key);
    void attach();
    void updateIdentity();

    AppServicesMakers m_makers;
    ErrorCenter &m_errors;
    // The interface's settings and the theme over them: one each per run, QML's singletons.
    std::unique_ptr<ShellSettings> m_shellSettings;
    std::unique_ptr<Theme> m_theme;
    std::shared_ptr<AppServices> m_services;
    QString m_learnLanguage;
    bool m_didShowWelcome = false;
    QString m_identity;
    QPointer<LearningScript> m_script;
};

} // namespace quendal
