#pragma once
// The play screen of one sound road (RoadGameView.qml lays it out). It keeps the road's session
// in a create-once box, made on first use from the road and wired to the environment's stores
// and the road's settings; begins it when the screen appears (after the package check), when the
// phoneme model arrives and when the window comes back; pauses it when the window is hidden or
// minimised and when the screen goes (a lost focus alone changes nothing). It follows the five
// settings live, runs the summary's reveal (RoadSummaryReveal) on the environment's scheduler, writes a review road's
// results into the learner's review states after every gate and chains the next review road
// into the same screen. Everything the panel, top bar and summary show is read from here; the
// buttons' actions are here. UI thread only.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/time/Scheduler.h"
#include "app/road/model/RoadGame.h"
#include "app/road/session/screens/RoadPlayStates.h"
#include "app/scene/Once.h"
#include "app/road/session/RoadSession.h"
#include "app/road/session/screens/RoadEnvironment.h"
#include "app/road/session/screens/RoadSummaryReveal.h"
#include "app/road/session/screens/RoadWordCard.h"
#include "app/speech/views/SoundRowModel.h"
#include "core/road/RoadSessionRules.h"

namespace quendal {

class RoadGameViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendal::RoadSession *session READ sessionObject NOTIFY sessionChanged FINAL)
    Q_PROPERTY(quendal::RoadGame *game READ gameObject NOTIFY sessionChanged FINAL)
    Q_PROPERTY(quendal::RoadEnvironment *env READ environment NOTIFY sessionChanged FINAL)
    Q_PROPERTY(bool available READ available NOTIFY sessionChanged FINAL)
    Q_PROPERTY(bool showSummary READ showSummary NOTIFY revealChanged FINAL)
    Q_PROPERTY(int shownStars READ shownStars NOTIFY revealChanged FINAL)
    Q_PROPERTY(quendal::RoadPlay::Content content READ content NOTIFY statusChanged FINAL)
    // The road's phase; Idle while there is no road.
    Q_PROPERTY(quendal::RoadGame::Phase phase READ phase NOTIFY statusChanged FINAL)
    // Top bar and status row.
    Q_PROPERTY(QString gateLine READ gateLine NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString zoneName READ zoneName NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString zone READ zone NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString heartsLabel READ heartsLabel NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString streakLabel READ streakLabel NOTIFY statusChanged FINAL)
    Q_PROPERTY(QVariantList attempts READ attempts NOTIFY statusChanged FINAL)
    // Gate card.
    Q_PROPERTY(QString currentWord READ currentWord NOTIFY promptChanged FINAL)
    Q_PROPERTY(QString promptText READ promptText NOTIFY promptChanged FINAL)
    Q_PROPERTY(QString promptSymbol READ promptSymbol NOTIFY promptChanged FINAL)
    Q_PROPERTY(quendal::RoadPlay::Tone promptTone READ promptTone NOTIFY promptChanged FINAL)
    Q_PROPERTY(bool badgeActive READ badgeActive NOTIFY promptChanged FINAL)
    Q_PROPERTY(QString tempoLabel READ tempoLabel NOTIFY promptChanged FINAL)
    Q_PROPERTY(bool tempoSlow READ tempoSlow NOTIFY promptChanged FINAL)
    Q_PROPERTY(bool canHearAgain READ canHearAgain NOTIFY promptChanged FINAL)
    Q_PROPERTY(bool showsAnswerButton READ showsAnswerButton NOTIFY promptChanged FINAL)
    Q_PROPERTY(bool saved READ saved NOTIFY promptChanged FINAL)
    // The word strip's card, shown while `showsStrip`.
    Q_PROPERTY(bool showsStrip READ showsStrip NOTIFY stripChanged FINAL)
    Q_PROPERTY(quendal::RoadWordCard card READ card NOTIFY stripChanged FINAL)
    Q_PROPERTY(bool showsSoundRow READ showsSoundRow NOTIFY stripChanged FINAL)
    Q_PROPERTY(quendal::SoundRowModel *soundRow READ soundRow CONSTANT FINAL)
    Q_PROPERTY(QString comparisonText READ comparisonText NOTIFY stripChanged FINAL)
    Q_PROPERTY(QString comparisonSymbol READ comparisonSymbol NOTIFY stripChanged FINAL)
    Q_PROPERTY(bool showsHint READ showsHint NOTIFY hintsChanged FINAL)
    Q_PROPERTY(bool showsNote READ showsNote NOTIFY hintsChanged FINAL)
    Q_PROPERTY(bool showsHoldHint READ showsHoldHint NOTIFY hintsChanged FINAL)
    Q_PROPERTY(QString holdHint READ holdHint NOTIFY hintsChanged FINAL)
    Q_PROPERTY(bool showsListeningHint READ showsListeningHint NOTIFY hintsChanged FINAL)
    Q_PROPERTY(QString moveOnText READ moveOnText NOTIFY actionsChanged FINAL)
    Q_PROPERTY(QString moveOnSymbol READ moveOnSymbol NOTIFY actionsChanged FINAL)
    Q_PROPERTY(QString skipText READ skipText NOTIFY actionsChanged FINAL)
    Q_PROPERTY(QString skipSymbol READ skipSymbol NOTIFY actionsChanged FINAL)
    // Drill panel.
    Q_PROPERTY(bool drilling READ drilling NOTIFY drillChanged FINAL)
    Q_PROPERTY(QString drillSyllable READ drillSyllable NOTIFY drillChanged FINAL)
    Q_PROPERTY(bool hasDrillResult READ hasDrillResult NOTIFY drillChanged FINAL)
    Q_PROPERTY(quendal::SoundRowModel *drillRow READ drillRow CONSTANT FINAL)
    Q_PROPERTY(QString drillVerdict READ drillVerdict NOTIFY drillChanged FINAL)
    // Summary.
    Q_PROPERTY(QString starsLabel READ starsLabel NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QString countLine READ countLine NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QString bestStreakLine READ bestStreakLine NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QString savedForLater READ savedForLater NOTIFY summaryChanged FINAL)
    Q_PROPERTY(bool listeningRoad READ listeningRoad NOTIFY sessionChanged FINAL)
    Q_PROPERTY(quendal::RoadPlay::FinishSet finishSet READ finishSet NOTIFY summaryChanged FINAL)

public:
    using Finish = std::function<void(int stars)>;

    explicit RoadGameViewModel(QObject *parent = nullptr);
    ~RoadGameViewModel() override;

    // The road to drive, over `env`; `onFinish` (a lesson's) receives the stars from "Continue".
    void open(RoadEnvironment *env, RoadLevel level, Finish onFinish = {});
    // The road of a stored id; `available` stays false when the id names no road.
    Q_INVOKABLE void openRoad(quendal::RoadEnvironment *env, const QString &roadId);

    // The current session: made from the road on first use, neither configured nor started.
    RoadSession *session();
    Once<RoadSession> &box() { return m_box; }
    bool available() const { return m_level.has_value(); }
    bool lessonWaits() const { return bool(m_onFinish); }
    // A new review road of the words due now, while the current road is a review road.
    std::optional<RoadLevel> nextLevel() const;

    // ---- Lifecycle (the view calls these)
    // The screen is shown: configures the session, waits for a pending package check, begins.
    Q_INVOKABLE void appear();
    // The screen goes: pauses the road, ends the reveal; a check still pending begins nothing.
    Q_INVOKABLE void disappear();
    // Follows the changes of the window's visibility and of the application's state from now on
    // (null: none).
    Q_INVOKABLE void followWindow(QWindow *window);
    // The application's state (Qt::ApplicationState) or the window's visibility changed.
    Q_INVOKABLE void windowStateChanged(int applicationState, int visibility);
    void windowStateChanged(RoadSessionRules::WindowState state);

    // ---- Actions
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void hearAgain();
    Q_INVOKABLE void toggleSaved();
    Q_INVOKABLE void cycleTempo();
    Q_INVOKABLE void holdBegan();
    Q_INVOKABLE void holdEnded();
    Q_INVOKABLE void retryGate();
    Q_INVOKABLE void moveOn();
    Q_INVOKABLE void backToWholeWord();
    Q_INVOKABLE void restartRoad();
    Q_INVOKABLE void keepGoing();
    Q_INVOKABLE void continueLesson();
    // The refusal card's "Try again": asks for the microphone anew.
    Q_INVOKABLE void tryMicrophoneAgain();
    // The word strip's example, read aloud by the strip's own voice at the default rate.
    Q_INVOKABLE void speakExample();
    // Back, "Leave road", "Choose a road".
    Q_INVOKABLE void leave() { emit dismissRequested(); }
    // The review handler of review roads.
    void recordReviewResult(const QString &word, bool correct, bool pronunciationOK);

    // ---- Layout
    Q_INVOKABLE static bool isLandscape(double width, double height);
    // The scene's bottom inset in portrait, from the panel height the view measured last.
    Q_INVOKABLE static double portraitInset(double safeBottom, double panelHeight);

    // ---- What the view reads
    RoadSession *sessionObject() { return available() ? session() : nullptr; }
    RoadGame *gameObject() { return available() ? &session()->game() : nullptr; }
    RoadEnvironment *environment() const { return m_env; }
    bool showSummary() const { return m_reveal.showSummary(); }
    int shownStars() const { return m_reveal.shownStars(); }
    RoadPlay::Content content() const;
    RoadGame::Phase phase() const;
    QString gateLine() const;
    QString zoneName() const;
    QString zone() const;
    QString heartsLabel() const;
    QString streakLabel() const;
    QVariantList attempts() const;
    QString currentWord() const;
    QString promptText() const;
    QString promptSymbol() const;
    RoadPlay::Tone promptTone() const;
    bool badgeActive() const;
    QString tempoLabel() const;
    bool tempoSlow() const;
    bool canHearAgain() const;
    bool showsAnswerButton() const;
    bool saved() const;
    bool showsStrip() const;
    RoadWordCard card() const;
    bool showsSoundRow() const;
    SoundRowModel *soundRow() { return &m_soundRow; }
    QString comparisonText() const;
    QString comparisonSymbol() const;
    bool showsHint() const;
    bool showsNote() const;
    bool showsHoldHint() const;
    QString holdHint() const;
    bool showsListeningHint() const;
    QString moveOnText() const;
    QString moveOnSymbol() const;
    QString skipText() const;
    QString skipSymbol() const;
    bool drilling() const;
    QString drillSyllable() const;
    bool hasDrillResult() const;
    SoundRowModel *drillRow() { return &m_drillRow; }
    QString drillVerdict() const;
    QString starsLabel() const;
    QString countLine() const;
    QString bestStreakLine() const;
    QString savedForLater() const;
    bool listeningRoad() const;
    RoadPlay::FinishSet finishSet() const;

signals:
    void sessionChanged();
    void revealChanged();
    // One signal per group of what the view reads, each only when that group's values changed.
    void statusChanged();
    void promptChanged();
    void stripChanged();
    void hintsChanged();
    void actionsChanged();
    void drillChanged();
    void summaryChanged();
    void dismissRequested();

private:
    QString languageName() const;
    // What each group showed when it was last announced.
    struct Shown {
        std::tuple<RoadPlay::Content, RoadGame::Phase, QString, QString, QString, QVariantList> status;
        std::tuple<QString, QString, QString, RoadPlay::Tone, bool, QString, bool, bool, bool, bool> prompt;
        std::tuple<bool, RoadWordCard, bool, QString, QString> strip;
        std::tuple<bool, bool, bool, QString, bool> hints;
        std::tuple<QString, QString, QString, QString> actions;
        std::tuple<bool, QString, bool, QString> drill;
        std::tuple<QString, QString, QString, QString, RoadPlay::FinishSet> summary;
    };

    // Reads every group again and announces those that changed.
    void refresh();
    const RoadGame *game() const { return m_box.stored ? &m_box.stored->game() : nullptr; }
    void configure(RoadSession &session);
    // Configures the session, waits for a pending package check and begins it.
    void startSession();
    void beginIfShown();
    void watch(RoadSession &session);
    // Follows the environment's speech and road settings (once it is given).
    void followSettings(const RoadEnvironment::Services &s);
    // The environment's; the defaults until it is given.
    bool autoListen() const;
    double playbackRate() const;
    void modelStateChanged();
    bool modelAvailable() const;
    void updateRows();
    void restartReveal();

    QPointer<RoadEnvironment> m_env;
    std::optional<RoadLevel> m_level;
    Finish m_onFinish;
    Once<RoadSession> m_box;
    QMetaObject::Connection m_gameConnection;
    QMetaObject::Connection m_vocabularyConnection;
    std::array<QMetaObject::Connection, 4> m_settingsConnections;
    QMetaObject::Connection m_translationsConnection;
    bool m_shown = false;
    // Raised by every appearance and departure: a package check that returns after either
    // begins nothing.
    int m_appearance = 0;
    bool m_modelAvailable = false;
    std::optional<RoadSessionRules::WindowState> m_windowState;
    // The window the screen is shown in, once the view has named it.
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_windowVisibility;
    RoadSummaryReveal m_reveal;
    // The word strip's voice, new for every gate.
    std::unique_ptr<ReferenceSpeaker> m_stripSpeaker;
    int m_stripGate = -1;
    SoundRowModel m_soundRow;
    SoundRowModel m_drillRow;
    Shown m_announced;
};

} // namespace quendal
