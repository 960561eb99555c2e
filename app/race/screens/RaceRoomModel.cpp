/*
 * Holds what both online race screens need around one race client. Setting the environment makes
 * the client, whose signals are all funnelled into one change signal that the getters and the
 * status check hang on. A subclass leaves a race or practice definition waiting here; the screen
 * is told, and openRace() hands it to the race screen's model. The waiting race stays until it is
 * cleared or replaced.
 */
#include "app/race/screens/RaceRoomModel.h"

#include "app/race/screens/RaceEntryModel.h"

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/RaceServerURL.h"
#include "app/package/ModelStore.h"
#include "app/race/client/RaceClient.h"
#include "app/race/screens/RaceViewModel.h"

namespace quendal {

RaceRoomModel::RaceRoomModel(QObject *parent) : QObject(parent)
{
    // The status follows everything of the client the screen shows, but is announced only when
    // it is another.
    connect(this, &RaceRoomModel::changed, this, [this] {
        const Status now = status();
        if (now == m_announcedStatus)
            return;
        m_announcedStatus = now;
        emit statusChanged();
    });
}

// Before the environment comes: the built-in server, and no line.
QString RaceRoomModel::server() const
{
    return m_env ? RaceSettings(m_env->services().settings, m_env->services().learner).server()
                 : QString::fromLatin1(kBuiltInRaceEndpoint);
}

QString RaceRoomModel::serverLine() const
{
    return m_env ? RaceSettings(m_env->services().settings, m_env->services().learner).serverLine() : QString();
}

RaceRoomModel::~RaceRoomModel()
{
    // The client says goodbye to the server as it goes: nothing of that may reach this half-gone
    // screen.
    if (m_client) {
        // This ends the signal connections only; the two hooks below are plain callbacks and have
        // to be emptied separately.
        m_client->disconnect(this);
        m_client->onMessage = nullptr;
        m_client->onBuild = nullptr;
    }
}

void RaceRoomModel::setEnvironment(RaceEnvironment *env)
{
    if (m_env == env)
        return;
    m_env = env;
    // The old client goes even when the new environment is null, which leaves the screen without
    // one.
    m_client.reset();
    if (env)
        replaceClient();
    emit environmentChanged();
    emit changed();
}

RaceClient &RaceRoomModel::replaceClient()
{
    // Needs an environment. The assignment destroys the previous client, so pointers to it must
    // not be used afterwards.
    m_client = m_env->makeClient();
    RaceClient *client = m_client.get();
    for (auto signal : {&RaceClient::statusChanged, &RaceClient::roomChanged, &RaceClient::roomStateChanged,
                        &RaceClient::playersChanged, &RaceClient::definitionChanged, &RaceClient::errorChanged,
                        &RaceClient::searchChanged, &RaceClient::gameChanged})
        connect(client, signal, this, &RaceRoomModel::changed);
    // Runs once client() already returns the new client, since the lobby's hook compares against
    // it.
    clientMade(*client);
    emit changed();
    return *client;
}

QString RaceRoomModel::modeLabel(const QString &mode)
{
    // Any other mode text is the mixed race.
    return RaceEntryModel::modeLabel(RaceEntryModel::modeOf(mode));
}

QVariant RaceRoomModel::statusError() const
{
    if (!m_client || !m_client->status().failure)
        return {};
    return QVariant::fromValue(m_client->status().failure->appError());
}

void RaceRoomModel::setNoContent(bool shown)
{
    if (m_noContent == shown)
        return;
    m_noContent = shown;
    emit noContentChanged();
}

void RaceRoomModel::retry()
{
    if (m_client)
        m_client->retry();
}

void RaceRoomModel::openRace(RaceViewModel *race)
{
    if (!race || !m_env)
        return;
    // An online race wins over a practice race if both are set.
    if (m_race && m_client)
        race->open(m_env, m_race->definition, m_race->online(*m_client), m_client.get());
    else if (m_practice)
        race->open(m_env, *m_practice);
}

void RaceRoomModel::setRace(std::optional<RaceStart> start)
{
    m_race = std::move(start);
    // Announced before raceReady(), so hasRace is up to date when the screen opens the race.
    emit raceChanged();
    if (m_race)
        emit raceReady();
}

void RaceRoomModel::setPractice(std::optional<RaceDefinition> definition)
{
    m_practice = std::move(definition);
    emit raceChanged();
    if (m_practice)
        emit raceReady();
}

void RaceRoomModel::clearRace()
{
    if (!hasRace())
        return;
    m_race.reset();
    m_practice.reset();
    emit raceChanged();
    emit changed();
}

bool RaceRoomModel::gameAttached() const { return m_client && m_client->game(); }

void RaceRoomModel::ensureRoomLevel() const
{
    // The level is empty until the client knows its room; there is nothing to ensure before that.
    if (m_env && m_client && !m_client->level().isEmpty())
        m_env->services().models.ensureLevel(m_client->level());
}

} // namespace quendal
