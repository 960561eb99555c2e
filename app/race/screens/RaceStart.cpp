/*
 * Builds the race screen's link to a room; its host check holds the client weakly and answers
 * false once the client is gone.
 */
#include "app/race/screens/RaceStart.h"

#include <QPointer>

#include "app/race/client/RaceClient.h"

namespace quendal {

RaceOnline RaceStart::online(RaceClient &client) const
{
    QPointer<RaceClient> weak(&client);
    return RaceOnline{selfID, players, client.raceStart(), resume, [weak] { return weak && weak->isHost(); }};
}

} // namespace quendal
