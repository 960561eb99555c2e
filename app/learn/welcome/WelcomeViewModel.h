#pragma once
// The decisions of the first-run welcome: the native-language page's Continue (its title, and
// committing the language the vocabulary suggested), the level cards with the stored level
// marked only once a level was stored at all, the package step's footer and its bottom bar by
// package status, and the two log lines ("welcome: level B1", "welcome: done (package ready)").
// Its inputs are the current service container's, which a new learning language replaces while
// the welcome stays up. WelcomeView.qml lays it out. UI thread only.
#include <optional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "app/package/Readiness.h"

namespace quendal {

class AppSettings;

class WelcomeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *vocabulary READ vocabularyObject WRITE setVocabularyObject NOTIFY vocabularyChanged)
    Q_PROPERTY(quendal::Readiness *readiness READ readiness WRITE setReadiness NOTIFY readinessChanged)
    // The package store, for the video button.
    Q_PROPERTY(QObject *models READ models WRITE setModels NOTIFY modelsChanged)
    // The settings store the level is kept in; before it comes, no level is stored.
    Q_PROPERTY(QObject *settings READ settingsObject WRITE setSettingsObject NOTIFY settingsChanged)
    // "Continue with Türkçe", "Continue", or empty while no native language is known.
    Q_PROPERTY(QString continueTitle READ continueTitle NOTIFY nativeChanged)
    // The button's text: the title, or "Choose your native language".
    Q_PROPERTY(QString continueText READ continueText NOTIFY nativeChanged)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY nativeChanged)
    // Rows code, title, detail, identifier, current: the five level cards, A1 first.
    Q_PROPERTY(quendal::RecordListModel *levels READ levels CONSTANT)
    Q_PROPERTY(QString packageFooter READ packageFooter NOTIFY readinessChanged)
    // The package status's case; Unknown without a readiness.
    Q_PROPERTY(quendal::Readiness::StatusCase packageState READ packageState NOTIFY packageChanged)
    // The bottom bar of the package step: the package action above "Continue without the
    // language package", or one button titled doneTitle.
    Q_PROPERTY(bool offersPackageAction READ offersPackageAction NOTIFY packageChanged)
    Q_PROPERTY(QString doneTitle READ doneTitle NOTIFY packageChanged)

public:
    // The package step's bottom bar for a status: the package action above "Continue without
    // the language package", or one button with its own title.
    struct BottomBar {
        bool packageAction = true;
        QString title;
        friend bool operator==(const BottomBar &, const BottomBar &) = default;
    };
    static BottomBar bottomBar(const Readiness::PackageStatus &status);

    explicit WelcomeViewModel(QObject *parent = nullptr);

    VocabularyStore *vocabulary() const { return m_vocabulary; }
    void setVocabulary(VocabularyStore *vocabulary);
    Readiness *readiness() const { return m_readiness; }
    void setReadiness(Readiness *readiness);
    QObject *models() const { return m_models; }
    void setModels(QObject *models);
    void setSettings(AppSettings *settings);

    QString continueTitle() const;
    QString continueText() const;
    bool canContinue() const { return !continueTitle().isEmpty(); }
    RecordListModel *levels() { return &m_levels; }
    QString packageFooter() const;
    Readiness::StatusCase packageState() const;
    bool offersPackageAction() const;
    QString doneTitle() const;

    // Whether a level was ever stored for the learning language, and the stored code.
    bool hasStoredLevel() const;
    QString storedLevel() const;

    // Continue on the native-language page: commits a suggested language, then asks for "level".
    Q_INVOKABLE void confirmNativeLanguage();
    // A level card: stores the level, logs it, asks for "setup".
    Q_INVOKABLE void chooseLevel(const QString &code);
    // A button that ends the welcome: logs the reason (the status name, or "without package").
    Q_INVOKABLE void finish(bool withoutPackage);

signals:
    void vocabularyChanged();
    void readinessChanged();
    void modelsChanged();
    void settingsChanged();
    void nativeChanged();
    void packageChanged();
    // The flow is to show this page key ("level", "setup").
    void pushRequested(const QString &key);
    // The welcome has ended; the presenter closes it.
    void finished();

private:
    QObject *vocabularyObject() const { return m_vocabulary; }
    void setVocabularyObject(QObject *o) { setVocabulary(qobject_cast<VocabularyStore *>(o)); }
    QObject *settingsObject() const;
    void setSettingsObject(QObject *o);
    void updateLevels();
    // Nothing before the settings come.
    std::optional<LearnerSettings> learner() const;

    QPointer<VocabularyStore> m_vocabulary;
    QPointer<Readiness> m_readiness;
    QPointer<QObject> m_models;
    QPointer<AppSettings> m_settings;
    QList<QMetaObject::Connection> m_vocabularyConnections;
    QList<QMetaObject::Connection> m_readinessConnections;
    RecordListModel m_levels;
};

} // namespace quendal
