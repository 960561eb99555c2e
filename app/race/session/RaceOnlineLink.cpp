// Joining a round to its room's race client.
#include "app/race/session/RaceOnlineLink.h"

#include <QPointer>

#include "app/race/client/RaceClient.h"
#include "app/race/session/RaceGame.h"

namespace quendal::RaceOnlineLink {

std::optional<RaceOnline> of(RaceClient &client, bool resume)
{
    if (!client.selfID())
        return std::nullopt;
    QPointer<RaceClient> weak(&client);
    return RaceOnline{client.selfID()->toStdString(), client.players(), client.raceStart(), resume,
                      [weak] { return weak && weak->isHost(); }};
}

void attach(RaceGame &game, RaceClient &client)
{
    // Joined before attaching: what the round sends while taking the buffered events goes out too.
    QObject::connect(&game, &RaceGame::send, &client, &RaceClient::send, Qt::UniqueConnection);
    if (client.game() != &game)
        client.setGame(&game);
}

void detach(RaceGame &game, RaceClient &client)
{
    QObject::disconnect(&game, &RaceGame::send, &client, &RaceClient::send);
    if (client.game() == &game)
        client.setGame(nullptr);
}

} // namespace quendal::RaceOnlineLink
