#pragma once
// What the private lobby and public matchmaking share: the screen's own race client (made from
// the environment, owned for the screen's life), the race it hands to the race screen (a start
// in the room, or a practice race), the note about a level with too little content, the
// connection's status, the failed connection's error and its retry, and the server footer. UI
// thread only.
#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "app/race/screens/RaceEnvironment.h"
#include "app/race/screens/RaceSettings.h"
#include "app/race/screens/RaceStart.h"
#include "app/race/screens/RaceViewModel.h"

namespace quendal {

class RaceClient;

class RaceRoomModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the lobby's and matchmaking's models")
    Q_PROPERTY(quendal::RaceEnvironment *env READ environment WRITE setEnvironment NOTIFY environmentChanged FINAL)
    // The connection as the screen's status row shows it.
    Q_PROPERTY(Status status READ status NOTIFY statusChanged FINAL)
    // The error of a failed connection (for the error card); none otherwise.
    Q_PROPERTY(QVariant statusError READ statusError NOTIFY changed FINAL)
    Q_PROPERTY(QString serverLine READ serverLine NOTIFY environmentChanged FINAL)
    Q_PROPERTY(bool noContent READ noContent WRITE setNoContent NOTIFY noContentChanged FINAL)
    // A race waits for the race screen.
    Q_PROPERTY(bool hasRace READ hasRace NOTIFY raceChanged FINAL)

public:
    // Capitalised: QML reads enum values only so (RaceRoomModel.Searching).
    enum class Status {
        Connecting,
        Searching, // matchmaking looks for players
        Finished,  // matchmaking's public race is over
        Running,   // the lobby's race runs
        Connected,
        Reconnecting,
        Failed, // with its error for the error card
    };
    Q_ENUM(Status)

    explicit RaceRoomModel(QObject *parent = nullptr);
    ~RaceRoomModel() override;

    RaceEnvironment *environment() const { return m_env; }
    // Makes the screen's client (a fresh one for each environment).
    void setEnvironment(RaceEnvironment *env);
    RaceClient *client() const { return m_client.get(); }

    QString server() const;
    QString serverLine() const;
    // "With speaking", "Without speaking", "Mixed" for a mode text.
    static QString modeLabel(const QString &mode);

    // Connecting until a subclass says more.
    virtual Status status() const { return Status::Connecting; }
    QVariant statusError() const;
    bool noContent() const { return m_noContent; }
    void setNoContent(bool shown);

    const std::optional<RaceStart> &race() const { return m_race; }
    const std::optional<RaceDefinition> &practice() const { return m_practice; }
    bool hasRace() const { return m_race || m_practice; }

    // The error card's "Try again".
    Q_INVOKABLE void retry();
    // Hands the waiting race to the race screen's model: the online race with this screen's
    // client, or the practice race. Nothing when none waits.
    Q_INVOKABLE void openRace(quendal::RaceViewModel *race);

signals:
    void environmentChanged();
    // Anything the screen shows of the client changed.
    void changed();
    // The status is another than when last announced.
    void statusChanged();
    void noContentChanged();
    void raceChanged();
    // A race is set: the screen opens the race screen for it.
    void raceReady();
    // The screen is to close.
    void dismissRequested();

protected:
    // A new client replaces the current one (which goes without a word to the server).
    RaceClient &replaceClient();
    // A new client was made; the subclass installs its hooks.
    virtual void clientMade(RaceClient &) {}
    void setRace(std::optional<RaceStart> start);
    void setPractice(std::optional<RaceDefinition> definition);
    // Back from the race screen: no race waits any more.
    void clearRace();
    // Whether a race game is attached to the client (a race screen drives the room).
    bool gameAttached() const;
    // Makes sure the package files of the room's level are present.
    void ensureRoomLevel() const;

    QPointer<RaceEnvironment> m_env;
    std::unique_ptr<RaceClient> m_client;

private:
    std::optional<RaceStart> m_race;
    std::optional<RaceDefinition> m_practice;
    bool m_noContent = false;
    Status m_announcedStatus = Status::Connecting;
};

} // namespace quendal
