#pragma once
// The private race room (RaceLobbyView.qml lays it out). Opened to create a room or to join one
// by its code; connects when it shows (or reopens the room it knows); shows the connection, the
// invitation code with copy and share, the room's race, the players with their marks, and the
// host's start or the guest's wait; builds the race for the host and sends it; turns the
// server's race, and a race still running, into a start of the race screen. UI thread only.
//
//   RaceLobbyView { env: playEnv.race; code: "AB12CD" }   // join; no code: a new room
#include <optional>

#include <QString>
#include <QVariantList>

#include "app/race/screens/RaceRoomModel.h"
#include "core/race/RaceMessage.h"

namespace quendal {

class RaceLobbyModel : public quendal::RaceRoomModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY entryChanged FINAL)
    // A language package update runs in the background.
    Q_PROPERTY(bool packageUpdating READ packageUpdating NOTIFY packageChanged FINAL)
    // The room code as the server gave it; empty before the first room message.
    Q_PROPERTY(QString code READ code NOTIFY changed FINAL)
    Q_PROPERTY(QString spacedCode READ spacedCode NOTIFY changed FINAL)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged FINAL)
    // "A2 · 20 · Mixed".
    Q_PROPERTY(QString raceLine READ raceLine NOTIFY changed FINAL)
    // [{id, name, color, self, host, versionNote, mark ("away", "offline", "finished" or ""), faded}]
    Q_PROPERTY(QVariantList players READ players NOTIFY changed FINAL)
    Q_PROPERTY(Controls controls READ controls NOTIFY controlsChanged FINAL)
    Q_PROPERTY(bool canStart READ canStart NOTIFY changed FINAL)
    // Under the host's start: the running race's note, or a compact error card's error.
    Q_PROPERTY(QString hostNote READ hostNote NOTIFY changed FINAL)
    Q_PROPERTY(QVariant hostError READ hostError NOTIFY changed FINAL)
    Q_PROPERTY(QString waitingText READ waitingText NOTIFY changed FINAL)
    Q_PROPERTY(QString controlsFooter READ controlsFooter NOTIFY changed FINAL)
    // Why the last share saved nothing; empty before and after a share that worked.
    Q_PROPERTY(QString shareNote READ shareNote NOTIFY shareNoteChanged FINAL)

public:
    // The buttons under the players; capitalised: QML reads enum values only so (RaceLobbyModel.Start).
    enum class Controls {
        None,
        Broken,  // the room's race needs a newer app
        Resume,  // back to the race the learner left
        Start,   // the host's start
        Waiting, // a guest waits for the host
    };
    Q_ENUM(Controls)

    // What the lobby opens with: a room code to join, or none for a new room.
    struct Entry {
        std::optional<QString> joinCode;

        static Entry create() { return {}; }
        static Entry join(QString code) { return {std::move(code)}; }
        // "join-" and the code, or "create".
        QString id() const { return joinCode ? QStringLiteral("join-") + *joinCode : QStringLiteral("create"); }
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    explicit RaceLobbyModel(QObject *parent = nullptr);

    void open(Entry entry);
    // A new room.
    Q_INVOKABLE void openCreate() { open(Entry::create()); }
    // The room of a code as the learner typed it (the client normalises it).
    Q_INVOKABLE void openJoin(const QString &code) { open(Entry::join(code)); }
    const Entry &entry() const { return m_entry; }

    // ---- Actions
    // The lobby shows (first, or again after the race screen): no race waits any more; connects
    // an idle client, or reopens the room it knows.
    Q_INVOKABLE void appear();
    // The client's message hook.
    void handleRoomMessage(const RaceMessage &message);
    // The host's "Start race".
    Q_INVOKABLE void startRace();
    // "Back to the race".
    Q_INVOKABLE void resume();
    // "Leave room": leaves and closes the lobby.
    Q_INVOKABLE void leave();
    Q_INVOKABLE void copyCode();
    Q_INVOKABLE void shareCode();

    // ---- What the view reads
    QString title() const;
    // Connecting, Running, Connected, Reconnecting or Failed.
    Status status() const override;
    bool packageUpdating() const;
    QString code() const;
    QString spacedCode() const;
    bool copied() const { return m_copied; }
    QString raceLine() const;
    QVariantList players() const;
    Controls controls() const;
    bool canStart() const;
    QString hostNote() const;
    QVariant hostError() const;
    QString waitingText() const;
    QString controlsFooter() const;
    QString shareNote() const { return m_shareNote; }
    // "Join my race in Quendal – code " and the code.
    QString shareText() const;

signals:
    void entryChanged();
    void packageChanged();
    void copiedChanged();
    void shareNoteChanged();
    // The controls are other than when last announced.
    void controlsChanged();

private:
    void clientMade(RaceClient &client) override;
    void connectRoom();
    const RacePlayer *self() const;
    bool connected() const;

    Entry m_entry;
    bool m_copied = false;
    Controls m_announcedControls = Controls::None;
    QString m_shareNote;
    QMetaObject::Connection m_packageConnection;
};

} // namespace quendal
