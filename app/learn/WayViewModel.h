#pragma once
// The decisions of the Learn tab's home: the level (an unknown stored code reads as A1), the
// streak, the learned, mastered and due counts, the review card while words are due, the next
// unit of the level (or that all are done, or that the level has none yet), the path link, the
// grammar card and the learning language's name. Buttons only ask for screens through signals;
// the tab pushes the screens. The launch keys of the settings store open one screen once per
// run. Everything is read again when the stores change. WayTabView.qml lays it out. UI
// thread only.
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/content/ContentStore.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/settings/LaunchHooks.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/learn/DayCount.h"
#include "app/lessons/LearnEnvironment.h"
#include "app/package/Readiness.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

class AppSettings;
class Clock;

class WayViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The Learn tab's environment, which open() reads.
    Q_PROPERTY(quendal::LearnEnvironment *env MEMBER m_env NOTIFY envChanged FINAL)
    // The environment's stores, for the screens the tab opens itself.
    Q_PROPERTY(QObject *vocabulary READ vocabularyObject NOTIFY servicesChanged FINAL)
    Q_PROPERTY(QObject *learning READ learningObject NOTIFY servicesChanged FINAL)
    Q_PROPERTY(QObject *content READ contentObject NOTIFY servicesChanged FINAL)
    Q_PROPERTY(quendal::Readiness *readiness READ readiness NOTIFY servicesChanged FINAL)
    Q_PROPERTY(QObject *models READ models NOTIFY servicesChanged FINAL)
    Q_PROPERTY(QObject *recordings READ recordings NOTIFY servicesChanged FINAL)
    Q_PROPERTY(QObject *settings READ settingsObject NOTIFY servicesChanged FINAL)

    Q_PROPERTY(QString levelCode READ levelCode NOTIFY changed FINAL)
    Q_PROPERTY(int streak READ streak NOTIFY changed FINAL)
    // "1 day", "%1 days" with the streak.
    Q_PROPERTY(QString streakText READ streakText NOTIFY changed FINAL)
    Q_PROPERTY(int learnedCount READ learnedCount NOTIFY changed FINAL)
    Q_PROPERTY(int masteredCount READ masteredCount NOTIFY changed FINAL)
    Q_PROPERTY(int dueCount READ dueCount NOTIFY changed FINAL)
    Q_PROPERTY(QString dueTitle READ dueTitle NOTIFY changed FINAL)
    // Next (a unit to start), AllDone or None (the level has no units); announced on its own
    // signal only when it changes.
    Q_PROPERTY(UnitForm unitForm READ unitForm NOTIFY unitFormChanged FINAL)
    Q_PROPERTY(QString nextUnitId READ nextUnitId NOTIFY changed FINAL)
    Q_PROPERTY(QString nextUnitTitle READ nextUnitTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString nextUnitLine READ nextUnitLine NOTIFY changed FINAL)
    // "All units of level B1 done", or the line for a level without units.
    Q_PROPERTY(QString unitNote READ unitNote NOTIFY changed FINAL)
    // "Start unit" is the main action while nothing is due.
    Q_PROPERTY(bool startUnitPrimary READ startUnitPrimary NOTIFY changed FINAL)
    Q_PROPERTY(QString pathLinkText READ pathLinkText NOTIFY changed FINAL)
    Q_PROPERTY(QString grammarCountText READ grammarCountText NOTIFY changed FINAL)
    Q_PROPERTY(QString languageName READ languageName NOTIFY changed FINAL)

public:
    // What the unit card offers. Capitalised: QML reads enum values only so (WayViewModel.Next).
    enum class UnitForm { Next, AllDone, None };
    Q_ENUM(UnitForm)


    // What the home reads; tests hand in their own.
    struct Setup {
        VocabularyStore *vocabulary = nullptr;
        LearningStore *learning = nullptr;
        ContentStore *content = nullptr;
        Readiness *readiness = nullptr;
        QObject *models = nullptr;
        QObject *recordings = nullptr;
        LearnLanguage language = LearnLanguage::de;
        // The process clock when null.
        const Clock *clock = nullptr;
        // The launch keys of the run; null: the model's own.
        LaunchHooks *launch = nullptr;
    };

    explicit WayViewModel(QObject *parent = nullptr);

    // Over the environment `env`; nothing without one.
    Q_INVOKABLE void open();
    // The level, the language and the launch keys are read from `settings`, which must outlive the model.
    void open(AppSettings &settings, Setup setup);

    QObject *vocabularyObject() const { return m_setup.vocabulary; }
    QObject *learningObject() const { return m_setup.learning; }
    QObject *contentObject() const { return m_setup.content; }
    Readiness *readiness() const { return m_setup.readiness; }
    QObject *models() const { return m_setup.models; }
    QObject *recordings() const { return m_setup.recordings; }
    QObject *settingsObject() const;

    CEFRLevel level() const;
    QString levelCode() const { return QString::fromLatin1(rawValue(level())); }
    int streak() const;
    QString streakText() const { return dayCount(streak()); }
    int learnedCount() const;
    int masteredCount() const;
    int dueCount() const;
    QString dueTitle() const { return QStringLiteral("Due today: %1 words").arg(dueCount()); }
    UnitForm unitForm() const;
    QString nextUnitId() const;
    QString nextUnitTitle() const;
    QString nextUnitLine() const;
    QString unitNote() const;
    bool startUnitPrimary() const { return dueCount() == 0; }
    QString pathLinkText() const { return QStringLiteral("All units of level %1").arg(levelCode()); }
    QString grammarCountText() const;
    QString languageName() const;

    // The first unit of the level not done yet; null when all are done or there are none.
    const LearningUnit *nextUnit() const;

    // "Review now", "Start unit", the path link and the grammar card.
    Q_INVOKABLE void startReview() { emit reviewRequested(); }
    Q_INVOKABLE void startUnit();
    Q_INVOKABLE void openPath() { emit pathRequested(levelCode()); }
    Q_INVOKABLE void openGrammar() { emit grammarRequested(); }

    // The screen came on, or the vocabulary has loaded: the first launch key that matches opens
    // its screen, once per run. True when one fired.
    Q_INVOKABLE bool applyLaunchHooks();

signals:
    void envChanged();
    void servicesChanged();
    void changed();
    void unitFormChanged();
    void reviewRequested();
    // The unit and the level the runner is to use (the home's level, wherever the unit is found).
    void unitRequested(const QString &unitId, const QString &level);
    void pathRequested(const QString &level);
    void grammarRequested();
    void grammarTopicRequested(const QString &topicId);
    void lessonRequested(const QString &lessonId);
    void roadRequested(const QString &roadId);
    void worldRequested(const QString &worldId);
    void placementRequested();

private:
    // Emits changed(), and unitFormChanged() when the form differs from the one last announced.
    void announce();
    void connectStores();
    // Nothing before open().
    std::optional<LearnerSettings> learner() const;
    const LevelUnits *levelUnits() const;
    // The unit of that id at the first level, A1 up, that has it.
    const LearningUnit *findUnit(const std::string &id) const;

    LearnEnvironment *m_env = nullptr;
    Setup m_setup;
    QPointer<AppSettings> m_settings;
    QMetaObject::Connection m_settingsConnection;
    LaunchHooks m_ownLaunch;
    QList<QMetaObject::Connection> m_connections;
    UnitForm m_shownUnitForm = UnitForm::None;
};

} // namespace quendal
