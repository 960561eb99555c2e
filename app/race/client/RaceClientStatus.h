#pragma once
// The race client's connection state, why it stopped, and the award of a race: value types the
// screens compare and show.
#include <cstdint>
#include <optional>

#include <QString>

#include "app/foundation/errors/AppError.h"

namespace quendal {

// Why a race client stopped.
struct RaceClientFailure {
    enum class Kind {
        server,      // the server reported a fatal error; `code` holds its text
        badServer,   // the race server setting gives no usable address
        unreachable, // gave up before the server ever confirmed a connection
        lost,        // gave up after the server had confirmed one
    };
    Kind kind = Kind::unreachable;
    QString code; // server only: the server's text, "error" when it sent none

    static RaceClientFailure server(QString code) { return {Kind::server, std::move(code)}; }
    static RaceClientFailure of(Kind kind) { return {kind, {}}; }

    // "badServer", "unreachable", "lost", "server(full)".
    QString text() const;
    // The failure as the error card shows it, in the race area.
    AppError appError() const;

    friend bool operator==(const RaceClientFailure &, const RaceClientFailure &) = default;
};

struct RaceClientStatus {
    enum class Phase {
        idle,         // no connection wanted
        connecting,   // the server has never confirmed a connection to this client
        connected,    // the server confirmed (only a server message sets this)
        reconnecting, // connecting again after a confirmed connection
        failed,       // stopped; see failure
    };
    Phase phase = Phase::idle;
    std::optional<RaceClientFailure> failure; // set exactly when failed

    static RaceClientStatus of(Phase phase) { return {phase, std::nullopt}; }
    static RaceClientStatus failedWith(RaceClientFailure failure) { return {Phase::failed, std::move(failure)}; }
    bool isFailed() const { return phase == Phase::failed; }

    // "idle", "connecting", "connected", "reconnecting", "failed(lost)", "failed(server(full))".
    QString text() const;

    friend bool operator==(const RaceClientStatus &, const RaceClientStatus &) = default;
};

// The points of the learner's last race.
struct RaceClientAward {
    std::int64_t delta = 0; // won in the race
    std::int64_t total = 0; // after the race
    QString league;         // tier name
    std::int64_t place = 0;
    QString level; // the level the points count for

    friend bool operator==(const RaceClientAward &, const RaceClientAward &) = default;
};

} // namespace quendal
