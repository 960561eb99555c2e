/*
 * Turns a failure and a status into short fixed words, and a failure into an AppError of the race
 * area. The words nest: a failed status wraps the text of its failure, and that same failure text
 * serves as the debug text when no server could be reached. All three functions only read their
 * own object's fields.
 */
#include "app/race/client/RaceClientStatus.h"
#include "core/race/protocol/RaceErrorCodes.h"

namespace quendal {
namespace {

// The server's error codes are ASCII.
QLatin1String wireCode(std::string_view code) { return QLatin1String(code.data(), qsizetype(code.size())); }

} // namespace

QString RaceClientFailure::text() const
{
    switch (kind) {
    case Kind::server:
        return QStringLiteral("server(%1)").arg(code);
    case Kind::badServer:
        return QStringLiteral("badServer");
    case Kind::unreachable:
        return QStringLiteral("unreachable");
    case Kind::lost:
        return QStringLiteral("lost");
    }
    // Reached only when kind holds a value outside its enumerators; a new Kind needs its own case
    // above, or its text is empty.
    return {};
}

AppError RaceClientFailure::appError() const
{
    using K = AppErrorKind;
    const auto make = [](K k, std::optional<QString> debug = std::nullopt) {
        return AppError(ErrorArea::race, std::move(k), std::move(debug));
    };
    switch (kind) {
    case Kind::badServer:
    case Kind::unreachable:
        return make(K::serverUnreachable(), text());
    case Kind::lost:
        return make(K::raceConnectionLost());
    case Kind::server:
        break;
    }
    // Two server codes share one error, so the learner sees the same message for both.
    if (code == wireCode(race::protocol::error::notFound) || code == wireCode(race::protocol::error::noRoom))
        return make(K::raceRoomNotFound());
    if (code == wireCode(race::protocol::error::full))
        return make(K::raceRoomFull());
    if (code == wireCode(race::protocol::error::started))
        return make(K::raceAlreadyStarted());
    if (code == wireCode(race::protocol::error::noBuilder))
        return make(K::raceNoStations());
    // A code not matched above still reaches the error: it goes both into the kind and into the
    // debug text, so an unfamiliar server code stays visible.
    return make(K::raceServer(code), code);
}

QString RaceClientStatus::text() const
{
    switch (phase) {
    case Phase::idle:
        return QStringLiteral("idle");
    case Phase::connecting:
        return QStringLiteral("connecting");
    case Phase::connected:
        return QStringLiteral("connected");
    case Phase::reconnecting:
        return QStringLiteral("reconnecting");
    case Phase::failed:
        break;
    }
    return QStringLiteral("failed(%1)").arg(failure ? failure->text() : QString());
}

} // namespace quendal
