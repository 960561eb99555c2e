/*
 * Drives the private race room on top of the client owned by the base class. The entry chosen
 * beforehand decides whether an idle client creates a room or joins one, and a room code the
 * client already knows wins over both. Messages from the server come in through the client's hook
 * and become a waiting race, which the base class announces to the screen. The getters hold no
 * copy of the room: they read the client afresh, and the base class's change signal tells QML to
 * ask again.
 */
#include "app/race/screens/RaceLobbyModel.h"

#include <algorithm>

#include "app/foundation/devices/Clipboard.h"
#include "app/foundation/files/SharedText.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/text/Utf8.h"
#include "app/package/ModelStore.h"
#include "app/race/client/RaceClient.h"
#include "app/race/screens/RaceColors.h"
#include "app/race/screens/RaceSettings.h"
#include "core/race/RaceRequests.h"
#include "core/race/protocol/RaceMessageTypes.h"

namespace quendal {
namespace {

using Phase = RaceClientStatus::Phase;

} // namespace

RaceLobbyModel::RaceLobbyModel(QObject *parent) : RaceRoomModel(parent)
{
    // The old store's connection is dropped first, so a replaced environment can no longer
    // announce package changes here.
    connect(this, &RaceRoomModel::environmentChanged, this, [this] {
        disconnect(m_packageConnection);
        if (m_env)
            m_packageConnection = connect(&m_env->services().models, &ModelStore::silentChanged, this,
                                          &RaceLobbyModel::packageChanged);
        emit packageChanged();
    });
    // The controls follow everything of the client, but are announced only when they are others.
    connect(this, &RaceRoomModel::changed, this, [this] {
        const Controls now = controls();
        if (now == m_announcedControls)
            return;
        // Stored before the signal goes out, so a slot that causes another change compares with
        // the new value and the same controls are not announced twice.
        m_announcedControls = now;
        emit controlsChanged();
    });
}

// Only records the choice. It is read when an idle client without a room code connects, so it has
// to be set before appear().
void RaceLobbyModel::open(Entry entry)
{
    m_entry = std::move(entry);
    emit entryChanged();
}

void RaceLobbyModel::clientMade(RaceClient &client)
{
    // The hook can be called after the lobby or this client is gone, so both are held weakly. The
    // comparison drops messages of a client that has since been replaced.
    QPointer<RaceClient> weak(&client);
    QPointer<RaceLobbyModel> lobby(this);
    client.onMessage = [weak, lobby](const RaceMessage &m) {
        if (weak && lobby && lobby->client() == weak)
            lobby->handleRoomMessage(m);
    };
}

// ---- Actions

void RaceLobbyModel::appear()
{
    // Must come first: while a race still waits, room messages open nothing and the Resume button
    // stays hidden.
    clearRace();
    connectRoom();
}

void RaceLobbyModel::connectRoom()
{
    RaceClient *c = client();
    if (!c || c->status().phase != Phase::idle)
        return;
    // Coming back from the race screen must not create a second room or join again by the entry,
    // so a known code is reopened.
    if (c->code()) {
        c->reopen();
        return;
    }
    const QString setting = server();
    if (m_entry.joinCode) {
        c->join(setting, *m_entry.joinCode);
        return;
    }
    const RaceSettings settings(m_env->services().settings, m_env->services().learner);
    c->create(setting, settings.levelText(), settings.mode(), settings.stations());
}

void RaceLobbyModel::handleRoomMessage(const RaceMessage &m)
{
    RaceClient *c = client();
    if (!c)
        return;
    if (m.t == race::protocol::type::race) {
        // A race is taken only when no game is attached yet and the learner's own id is known. The
        // message's player list is preferred, the client's is the fallback.
        if (!gameAttached() && m.definition && c->selfID())
            setRace(RaceStart{*m.definition, m.players.value_or(c->players()), c->selfID()->toStdString(), false});
        ensureRoomLevel();
    } else if (m.t == race::protocol::type::room) {
        ensureRoomLevel();
        // A room message opens a race that is still running, but not over an attached game or a
        // race already waiting to be shown.
        if (gameAttached() || race() || !c->canResume())
            return;
        const RacePlayer *own = self();
        // A learner who left the race is not pulled back into it by a room message; that takes the
        // Resume button.
        if (!own || own->left.value_or(false))
            return;
        setRace(RaceStart{*c->definition(), c->players(), own->id, true});
    }
}

void RaceLobbyModel::startRace()
{
    RaceClient *c = client();
    if (!c || !m_env)
        return;
    const RaceMode mode = raceModeFromRaw(c->mode().toStdString()).value_or(RaceMode::mixed);
    const RaceFocus focus = RaceSettings(m_env->services().settings, m_env->services().learner).focus();
    // At least 5 stations are asked for: a room count of 3 builds 5, a count of 20 stays 20.
    auto built = m_env->build(raceLevel(c->level().toStdString()), std::max<std::int64_t>(c->count(), 5), mode, focus);
    if (!built) {
        setNoContent(true);
        return;
    }
    // Sending sets no race here. The race screen opens once a race message arrives in
    // handleRoomMessage().
    c->send(RaceRequests::newRace(std::move(*built)));
}

void RaceLobbyModel::resume()
{
    RaceClient *c = client();
    if (!c || !c->definition())
        return;
    const RacePlayer *own = self();
    if (!own)
        return;
    // Someone who left first asks the server to be let back in. The race then opens from a later
    // room message in which the own player is no longer marked as left.
    if (own->left.value_or(false)) {
        c->back();
        return;
    }
    setRace(RaceStart{*c->definition(), c->players(), own->id, true});
}

void RaceLobbyModel::leave()
{
    if (RaceClient *c = client())
        c->leave();
    emit dismissRequested();
}

void RaceLobbyModel::copyCode()
{
    if (code().isEmpty() || !m_env)
        return;
    m_env->clipboard().setText(code());
    // Stays set for the life of the model, so further copies announce nothing.
    if (!m_copied) {
        m_copied = true;
        emit copiedChanged();
    }
}

QString RaceLobbyModel::shareText() const { return tr("Join my race in Quendal – code %1").arg(code()); }

void RaceLobbyModel::shareCode()
{
    if (code().isEmpty() || !m_env)
        return;
    try {
        SharedText::share(shareText(), QStringLiteral("Quendal-race-%1.txt").arg(code()), m_env->opener());
        m_shareNote.clear();
    } catch (const SharedTextError &e) {
        Log::warn(Log::Area::race, QStringLiteral("room code not shared: %1").arg(QString::fromUtf8(e.what())));
        m_shareNote = tr("The code could not be saved.");
    }
    emit shareNoteChanged();
}

// ---- What the view reads

const RacePlayer *RaceLobbyModel::self() const
{
    // The result points into the client's player list: use it at once and do not keep it across a
    // change of players.
    const RaceClient *c = client();
    if (!c || !c->selfID())
        return nullptr;
    const std::string id = c->selfID()->toStdString();
    const auto &players = c->players();
    const auto it = std::find_if(players.begin(), players.end(), [&](const RacePlayer &p) { return p.id == id; });
    return it == players.end() ? nullptr : &*it;
}

bool RaceLobbyModel::connected() const { return client() && client()->status().phase == Phase::connected; }

QString RaceLobbyModel::title() const { return m_entry.joinCode ? tr("Join room") : tr("New room"); }

RaceRoomModel::Status RaceLobbyModel::status() const
{
    if (!client())
        return Status::Connecting;
    switch (client()->status().phase) {
    case Phase::idle:
    case Phase::connecting:
        return Status::Connecting;
    case Phase::connected:
        // A running race shows only while connected; during a reconnect the status is Reconnecting
        // even if the race goes on.
        return client()->isRunning() ? Status::Running : Status::Connected;
    case Phase::reconnecting:
        return Status::Reconnecting;
    case Phase::failed:
        return Status::Failed;
    }
    return Status::Connecting;
}

bool RaceLobbyModel::packageUpdating() const { return m_env && m_env->services().models.silentProgress().has_value(); }

QString RaceLobbyModel::code() const { return client() && client()->code() ? *client()->code() : QString(); }

QString RaceLobbyModel::spacedCode() const
{
    QStringList letters;
    for (const QChar ch : code())
        letters << QString(ch);
    return letters.join(QLatin1Char(' '));
}

QString RaceLobbyModel::raceLine() const
{
    const RaceClient *c = client();
    if (!c)
        return {};
    return QStringLiteral("%1 · %2 · %3").arg(c->level()).arg(c->count()).arg(modeLabel(c->mode()));
}

QVariantList RaceLobbyModel::players() const
{
    QVariantList rows;
    const RaceClient *c = client();
    if (!c)
        return rows;
    // An unknown id becomes an empty string, and the rows test for that, so no player is taken for
    // self or host before the ids are known.
    const std::string selfID = c->selfID() ? c->selfID()->toStdString() : std::string();
    const std::string hostID = c->hostID() ? c->hostID()->toStdString() : std::string();
    const std::string build = RaceClient::build().toStdString();
    for (const RacePlayer &p : c->players()) {
        const bool left = p.left.value_or(false);
        // One mark per player, the strongest first: having left beats being offline, which beats
        // having finished. Finished counts only while the race runs.
        QString mark;
        if (left)
            mark = QStringLiteral("away");
        else if (!p.online)
            mark = QStringLiteral("offline");
        else if (p.finished && c->isRunning())
            mark = QStringLiteral("finished");
        const QString name = fromUtf8(p.displayName());
        rows.append(QVariantMap{
            {QStringLiteral("id"), fromUtf8(p.id)},
            {QStringLiteral("name"), name},
            {QStringLiteral("color"), raceQColor(p.color)},
            {QStringLiteral("self"), !selfID.empty() && p.id == selfID},
            {QStringLiteral("host"), !hostID.empty() && p.id == hostID},
            {QStringLiteral("versionNote"),
             p.build && *p.build != build ? tr("%1 has a different app version").arg(name) : QString()},
            {QStringLiteral("mark"), mark},
            {QStringLiteral("faded"), !p.online || left},
        });
    }
    return rows;
}

// The order decides. A host who can return to a running race gets Resume, not Start, and a race
// this app cannot read hides everything else. A host keeps Start without a connection, where
// canStart() is false.
RaceLobbyModel::Controls RaceLobbyModel::controls() const
{
    const RaceClient *c = client();
    if (!c)
        return Controls::None;
    if (c->definitionBroken())
        return Controls::Broken;
    if (c->canResume() && !race())
        return Controls::Resume;
    if (c->isHost())
        return Controls::Start;
    if (connected())
        return Controls::Waiting;
    return Controls::None;
}

bool RaceLobbyModel::canStart() const { return connected(); }

QString RaceLobbyModel::hostNote() const
{
    return client() && client()->error() == QStringLiteral("race_run") ? tr("The race is still running.") : QString();
}

QVariant RaceLobbyModel::hostError() const
{
    const RaceClient *c = client();
    // A race that is still running is no error card; hostNote() shows it as a plain line instead.
    if (!c || !c->error() || *c->error() == QLatin1String("race_run") || !connected())
        return {};
    return QVariant::fromValue(RaceClientFailure::server(*c->error()).appError());
}

QString RaceLobbyModel::waitingText() const
{
    const RaceClient *c = client();
    // Stands in until the host's id is known and found among the players.
    QString name = QStringLiteral("…");
    if (c && c->hostID()) {
        const std::string hostID = c->hostID()->toStdString();
        for (const RacePlayer &p : c->players())
            if (p.id == hostID) {
                name = fromUtf8(p.displayName());
                break;
            }
    }
    return tr("Waiting for %1 to start …").arg(name);
}

QString RaceLobbyModel::controlsFooter() const
{
    const RaceClient *c = client();
    // Asked before the host's text, as in controls(), so a host with a running race reads about
    // that race.
    if (c && c->canResume())
        return tr("The race is still running.");
    if (c && c->isHost())
        return tr("Everyone drives the same track with the same tasks. Players can join until you start.");
    return tr("The host starts the race for everyone.");
}

} // namespace quendal
