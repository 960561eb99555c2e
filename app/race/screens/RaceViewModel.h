#pragma once
// The screen of a running race (RaceView.qml lays it out). It holds the race being driven and,
// for a race in a server room, the room's link and client; makes a new round when the screen
// first appears and a new one for each further round (the round's "again" and the server's new
// race), each with its microphone dock; stops the round when the screen goes and follows the
// application's state. Everything the standings strip, the stage's overlays, the progress line,
// the horn row, the task area and the results show is read from here, and every control's
// action is here. UI thread only.
#include <memory>
#include <optional>
#include <tuple>

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "app/speech/turn/LessonMicDockModel.h"
#include "app/race/screens/RaceCardValues.h"
#include "app/race/screens/RaceEnvironment.h"
#include "app/race/screens/RaceFinishValues.h"
#include "app/race/screens/RaceRowValues.h"
#include "app/race/screens/RaceSetupModel.h"
#include "app/race/session/RaceGame.h"

namespace quendal {

class RaceClient;

class RaceViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendal::RaceGame *game READ game NOTIFY roundChanged FINAL)
    Q_PROPERTY(QString roundID READ roundID NOTIFY roundChanged FINAL)
    Q_PROPERTY(bool online READ online NOTIFY roundChanged FINAL)
    Q_PROPERTY(Screen screen READ screen NOTIFY screenChanged FINAL)
    Q_PROPERTY(QString stationLine READ stationLine NOTIFY stationsChanged FINAL)
    Q_PROPERTY(int stationCount READ stationCount NOTIFY stationsChanged FINAL)
    Q_PROPERTY(QString stationCountText READ stationCountText NOTIFY stationsChanged FINAL)
    // Each a raceStandingChip, in the race's order.
    Q_PROPERTY(QVariantList standings READ standingValues NOTIFY standingsChanged FINAL)
    Q_PROPERTY(QString toast READ toast NOTIFY bannerChanged FINAL)
    // "" while no countdown runs, else the number or "Go!".
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY bannerChanged FINAL)
    Q_PROPERTY(Connection connection READ connection NOTIFY connectionChanged FINAL)
    // The error the error card shows while the connection has failed.
    Q_PROPERTY(QVariant connectionError READ connectionError NOTIFY connectionChanged FINAL)
    Q_PROPERTY(int hornsLeft READ hornsLeft NOTIFY controlsChanged FINAL)
    Q_PROPERTY(bool hornEnabled READ hornEnabled NOTIFY controlsChanged FINAL)
    Q_PROPERTY(bool reactionsEnabled READ reactionsEnabled NOTIFY controlsChanged FINAL)
    Q_PROPERTY(bool showsEndForEveryone READ showsEndForEveryone NOTIFY controlsChanged FINAL)
    Q_PROPERTY(QStringList reactions READ reactions CONSTANT FINAL)
    Q_PROPERTY(quendal::RaceCardContent card READ card NOTIFY cardChanged FINAL)
    Q_PROPERTY(quendal::RaceFinishContent finish READ finish NOTIFY finishChanged FINAL)
    Q_PROPERTY(quendal::LessonMicDockModel *dock READ dock CONSTANT FINAL)
    Q_PROPERTY(quendal::LessonMic *mic READ mic NOTIFY roundChanged FINAL)
    Q_PROPERTY(QString leaveMessage READ leaveMessage NOTIFY roundChanged FINAL)
    // Results.
    // Each a raceResultRow, in the finish order.
    Q_PROPERTY(QVariantList resultRows READ resultRowValues NOTIFY resultsChanged FINAL)
    Q_PROPERTY(QString legend READ legend NOTIFY roundChanged FINAL)
    Q_PROPERTY(bool canAgain READ canAgain NOTIFY resultsChanged FINAL)
    Q_PROPERTY(bool hostStarts READ hostStarts NOTIFY resultsChanged FINAL)
    Q_PROPERTY(bool alone READ alone NOTIFY resultsChanged FINAL)
    Q_PROPERTY(QString pointsLine READ pointsLine NOTIFY resultsChanged FINAL)
    Q_PROPERTY(QColor pointsColor READ pointsColor NOTIFY resultsChanged FINAL)

public:
    // Capitalised: QML reads enum values only so (RaceViewModel.Racing).
    enum class Screen {
        Loading, // no round yet
        Racing,
        Results,
    };
    Q_ENUM(Screen)
    enum class Connection {
        Steady, // practice, or the room's link is up
        Reconnecting,
        Failed, // with its error for the error card
    };
    Q_ENUM(Connection)

    explicit RaceViewModel(QObject *parent = nullptr);
    ~RaceViewModel() override;

    // The race to drive over `env`: a practice race (no `online`), or one in the room of
    // `client` with its link. Starts nothing.
    void open(RaceEnvironment *env, RaceDefinition definition, std::optional<RaceOnline> online = std::nullopt,
              RaceClient *client = nullptr);
    // The race the practice setup has built.
    Q_INVOKABLE void openFrom(quendal::RaceSetupModel *setup);

    const std::optional<RaceDefinition> &definition() const { return m_definition; }
    RaceGame *game() const { return m_round.game.get(); }
    LessonMic *mic() const { return m_round.game ? m_round.mic : nullptr; }

    // ---- Lifecycle (the view calls these)
    // The screen is shown: the first round starts; a round already made is kept.
    Q_INVOKABLE void appear();
    // The screen goes: the round stops (and leaves the room's client), but is kept.
    Q_INVOKABLE void disappear();
    // The application became active or inactive.
    void setActive(bool active);

    // ---- Actions
    Q_INVOKABLE void leave();
    Q_INVOKABLE void endForEveryone();
    // The connection error card's "Try again".
    Q_INVOKABLE void retryConnection();
    Q_INVOKABLE void honk();
    Q_INVOKABLE void react(const QString &emoji);
    Q_INVOKABLE void overview();
    Q_INVOKABLE void pick(int option);
    Q_INVOKABLE void replay();
    Q_INVOKABLE void skip();
    Q_INVOKABLE void vote(bool yes);
    Q_INVOKABLE void showResults();
    // The next round like the current one; nothing when no race can be built.
    Q_INVOKABLE void again();
    // "Done" on the results.
    Q_INVOKABLE void done() { emit dismissRequested(); }
    // Replaces the round by one of `definition`.
    void newRound(const RaceDefinition &definition);

    // ---- What the view reads
    QString roundID() const;
    bool online() const { return m_online.has_value(); }
    Screen screen() const;
    QString stationLine() const;
    int stationCount() const;
    QString stationCountText() const;
    QList<RaceStandingChip> standings() const;
    QVariantList standingValues() const;
    QString toast() const;
    QString countdownText() const;
    Connection connection() const;
    QVariant connectionError() const;
    int hornsLeft() const;
    bool hornEnabled() const;
    bool reactionsEnabled() const;
    static QStringList reactions();
    RaceCardContent card() const;
    RaceFinishContent finish() const;
    LessonMicDockModel *dock() { return &m_dock; }
    QString leaveMessage() const;
    bool showsEndForEveryone() const;
    QList<RaceResultRow> resultRows() const;
    QVariantList resultRowValues() const;
    QString legend() const;
    bool canAgain() const;
    bool hostStarts() const;
    bool alone() const;
    QString pointsLine() const;
    QColor pointsColor() const;

signals:
    void roundChanged();
    // One signal per group of what the view reads, each only when that group's values changed.
    void screenChanged();
    void stationsChanged();
    void standingsChanged();
    void bannerChanged();
    void connectionChanged();
    void controlsChanged();
    void cardChanged();
    void finishChanged();
    void resultsChanged();
    // The screen is to close.
    void dismissRequested();

private:
    // What each group showed when it was last announced.
    struct Shown {
        Screen screen = Screen::Loading;
        std::tuple<QString, int, QString> stations;
        QList<RaceStandingChip> standings;
        std::tuple<QString, QString> banner;
        std::tuple<Connection, QVariant> connection;
        std::tuple<int, bool, bool, bool> controls;
        RaceCardContent card;
        RaceFinishContent finish;
        std::tuple<QList<RaceResultRow>, bool, bool, bool, QString, QColor> results;
    };

    // Reads every group again and announces those that changed.
    void refresh();
    bool isHost() const;
    void start(const RaceDefinition &definition);
    // Stops the round and lets it go once its own call has returned (it may be the caller).
    void dropRound();
    void followRound();
    void updateDock();

    QPointer<RaceEnvironment> m_env;
    std::optional<RaceDefinition> m_definition;
    std::optional<RaceOnline> m_online;
    QPointer<RaceClient> m_client;
    RaceEnvironment::Round m_round;
    LessonMicDockModel m_dock;
    QMetaObject::Connection m_clientStatus;
    Shown m_shown;
};

} // namespace quendal
