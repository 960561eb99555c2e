#pragma once
// The decisions of the level test screen: it builds the test from the grammar cards of every
// level once, plays each item's solution sentence a quarter second after it comes up, counts the
// first pick, moves on, and at the end stores the level found ("learnerLevel" with the learning
// language's suffix) and "placementDone" before the result is shown. When the content offers no
// card that can be asked, it says that no test is available and leaves the level as it is.
// Before its settings store comes, nothing is stored. PlacementView.qml lays it out. UI thread only.
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/audio/sentences/SentenceLibrary.h"
#include "app/foundation/content/ContentStore.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "app/foundation/time/Scheduler.h"
#include "app/learn/welcome/PlacementQuiz.h"
#include "app/package/Readiness.h"

namespace quendal {

class AppSettings;

class PlacementViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Inputs, read when the test is built: the grammar cards of the learning language and the
    // clips of their sentences (the host's; without content no test is available).
    Q_PROPERTY(quendal::ContentStore *content MEMBER m_content NOTIFY inputsChanged FINAL)
    Q_PROPERTY(quendal::SentenceLibrary *sentences MEMBER m_sentences NOTIFY inputsChanged FINAL)
    // Where the sentence packs of the levels the test reaches are fetched; none: nothing is.
    Q_PROPERTY(quendal::Readiness *readiness MEMBER m_readiness NOTIFY inputsChanged FINAL)
    // The settings store the level found is kept in.
    Q_PROPERTY(QObject *settings READ settingsObject WRITE setSettingsObject NOTIFY settingsChanged FINAL)
    Q_PROPERTY(Stage stage READ stage NOTIFY changed)
    Q_PROPERTY(int index READ index NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // index / max(count, 1).
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // "Question 3 of 24".
    Q_PROPERTY(QString counter READ counter NOTIFY changed)
    // The current item's level code.
    Q_PROPERTY(QString level READ level NOTIFY changed)
    // The card's sentence, gaps drawn as two full-width low lines.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString prompt READ prompt NOTIFY changed)
    Q_PROPERTY(QStringList options READ options NOTIFY changed)
    Q_PROPERTY(bool answered READ answered NOTIFY changed)
    Q_PROPERTY(bool pickedRight READ pickedRight NOTIFY changed)
    Q_PROPERTY(QString resultCode READ resultCode NOTIFY changed)
    Q_PROPERTY(QString resultTitle READ resultTitle NOTIFY changed)
    Q_PROPERTY(QString resultDetail READ resultDetail NOTIFY changed)
    Q_PROPERTY(QString scoreLine READ scoreLine NOTIFY changed)

public:
    static constexpr char kPlacementDoneKey[] = "placementDone";
    static constexpr Scheduler::Duration kPlayDelay{250};
    // How often an item whose level's sentence pack is still on its way looks for it again.
    static constexpr Scheduler::Duration kPackPoll{500};

    // What the test works with; tests hand in their own. Held weakly: a new container (the
    // package's content arriving mid-test) deletes the stores the test was built over.
    struct Setup {
        QPointer<ContentStore> content;
        QPointer<SentenceLibrary> sentences;
        LearnLanguage language = LearnLanguage::de;
        Scheduler *scheduler = nullptr;
        // Shuffles a level's cards; the system's random source when empty.
        PlacementQuiz::Shuffle shuffle;
        // Fetches a level's package files, its sentence pack among them; none: nothing is fetched.
        std::function<void(const QString &level)> ensureLevel;
    };

    // Capitalised: QML reads enum values only so (PlacementViewModel.Question).
    enum class Stage {
        Waiting,     // the test is not built yet
        Question,
        Result,
        Unavailable, // built without a card to ask
    };
    Q_ENUM(Stage)

    explicit PlacementViewModel(QObject *parent = nullptr);
    ~PlacementViewModel() override;

    void setSettings(AppSettings *settings);

    Stage stage() const;
    int index() const { return int(m_quiz.index()); }
    int count() const { return int(m_quiz.items().size()); }
    double progress() const;
    QString counter() const;
    QString level() const;
    QString text() const;
    QString prompt() const;
    QStringList options() const;
    bool answered() const { return m_quiz.picked().has_value(); }
    bool pickedRight() const;
    QString resultCode() const;
    QString resultTitle() const;
    QString resultDetail() const;
    QString scoreLine() const { return QString::fromStdString(m_quiz.scoreLine()); }
    const PlacementQuiz &quiz() const { return m_quiz; }

    // The screen came on: builds the test over content and sentences the first time. A test
    // built without a card is built again when new content is handed in.
    Q_INVOKABLE void appear();
    // The same with the given services.
    void appear(Setup setup);
    // The screen went: no clip is left to play; the test keeps its state.
    Q_INVOKABLE void disappear();
    // "idle", "right", "wrong" or "dimmed" for option n.
    Q_INVOKABLE QString optionState(int n) const;
    Q_INVOKABLE void pick(int n);
    // Next.
    Q_INVOKABLE void advance();
    // Continue on the result (or on the note that no test is available): the level found, or the
    // stored one when there was no test, goes to `completed`.
    Q_INVOKABLE void complete();

signals:
    void inputsChanged();
    void settingsChanged();
    void changed();
    // Continue was pressed with this level code.
    void completed(const QString &level);

private:
    void build();
    void playCurrentItem();
    // The current item's clip, once its level's pack is there: an item that comes up before
    // its pack has arrived waits for it while it is unanswered.
    void playWhenPresent(std::size_t index, bool waited);
    // The packs of the current item's level and of the level after it, each asked for once:
    // the next level's pack is on its way while this level's questions are answered.
    void fetchAhead(CEFRLevel level);
    void finish();
    void stopPlayback();
    // Where the items' clips play: the library the test was built with, or once that has gone
    // with its container, the host's current one.
    SentenceLibrary *library() const;
    QObject *settingsObject() const;
    void setSettingsObject(QObject *o);
    // Nothing before the settings come.
    std::optional<LearnerSettings> learner() const;

    QPointer<ContentStore> m_content;
    QPointer<AppSettings> m_settings;
    QPointer<SentenceLibrary> m_sentences;
    QPointer<Readiness> m_readiness;
    std::set<CEFRLevel> m_fetched;
    Setup m_setup;
    bool m_built = false;
    PlacementQuiz m_quiz;
    ScheduledJob m_playJob;
};

} // namespace quendal
