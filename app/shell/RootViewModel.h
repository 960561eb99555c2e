#pragma once
// What the root view decides: the selected tab and the tabs with the Learn badge, whether the
// welcome sheet is up, and when the language package is moved along: the readiness refresh for
// every readiness handed in, an update check each time the application becomes active, the
// learner's level asked of the package when it changes and when the package becomes ready, and
// the rebuild when new package content has arrived. Inputs are watched for their changes only:
// a value a new input starts with fires nothing. One per root view; UI thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "app/package/ModelStore.h"
#include "app/package/Readiness.h"
#include "app/shell/RootArea.h"

namespace quendal {

class AppSettings;

class RootViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *models READ modelsObject WRITE setModelsObject NOTIFY modelsChanged)
    Q_PROPERTY(quendal::Readiness *readiness READ readiness WRITE setReadiness NOTIFY readinessChanged)
    // The selected tab's case name ("way", "play", …).
    Q_PROPERTY(QString area READ areaText WRITE setAreaText NOTIFY areaChanged)
    // Rows "area", "title", "symbol", "badge" (0: none), in tab order.
    Q_PROPERTY(quendal::RecordListModel *tabs READ tabs CONSTANT)
    Q_PROPERTY(int learnBadge READ learnBadge NOTIFY learnBadgeChanged)
    Q_PROPERTY(bool showWelcome READ showWelcome NOTIFY showWelcomeChanged)
    // The learner's level of the package's learning language ("A1" when absent).
    Q_PROPERTY(QString levelRaw READ levelRaw NOTIFY levelRawChanged)

public:
    // Chooses the start tab from the start keys in `settings`, which it reads and writes.
    RootViewModel(AppSettings &settings, QObject *parent);
    // QML's: over the store and language shared with it (ShellForQml).
    explicit RootViewModel(QObject *parent = nullptr);

    ModelStore *models() const { return m_models; }
    void setModels(ModelStore *models);
    Readiness *readiness() const { return m_readiness; }
    // A new readiness (a new service container) is refreshed at once once the view has appeared.
    void setReadiness(Readiness *readiness);

    RootArea area() const { return m_area; }
    void setArea(RootArea area);
    QString areaText() const { return rawValue(m_area); }
    void setAreaText(const QString &raw);

    RecordListModel *tabs() const { return m_tabs; }
    // 1 while the package status is neither unknown nor ready.
    int learnBadge() const { return m_learnBadge; }
    bool showWelcome() const { return m_showWelcome; }
    QString levelRaw() const { return m_level; }

    // The view is shown: removes legacy data, brings the welcome up when the start keys and
    // "didShowWelcome" say so, and refreshes the readiness.
    Q_INVOKABLE void appear();
    // The welcome sheet went away, by whatever means: it has been shown.
    Q_INVOKABLE void dismissWelcome();

public slots:
    // Becoming active asks the package for an update check (not forced); other states do nothing.
    void applicationStateChanged(Qt::ApplicationState state);

signals:
    void modelsChanged();
    void readinessChanged();
    void areaChanged();
    void learnBadgeChanged();
    void showWelcomeChanged();
    void levelRawChanged();
    // New package content has arrived: the service container is to be rebuilt.
    void contentArrived();
    // The refresh of the current readiness has ended.
    void packageCheckEnded();

private:
    QObject *modelsObject() const { return m_models; }
    void setModelsObject(QObject *models) { setModels(qobject_cast<ModelStore *>(models)); }
    void refresh();
    void settingChanged(const QString &key);
    void readinessGenerationChanged();
    void storeStateChanged();
    void updateBadge();
    void setShowWelcome(bool shown);
    // The learner settings of the package's learning language.
    LearnerSettings learner() const;
    static bool isReady(const ModelStore *models);

    AppSettings &m_settings;
    QPointer<ModelStore> m_models;
    QPointer<Readiness> m_readiness;
    RecordListModel *m_tabs;
    RootArea m_area;
    int m_learnBadge = 0;
    bool m_showWelcome = false;
    bool m_appeared = false;
    // The last values seen, so that only changes fire.
    QString m_level;
    bool m_ready = false;
    int m_generation = 0;
};

} // namespace quendal
