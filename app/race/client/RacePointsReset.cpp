/*
 * Asks the race server to delete the learner's points through a short-lived RaceClient and reports
 * the outcome as a future. start() sends the request and polls the client; the poll that sees a
 * confirmation, a failure or the time limit calls finish(). The device's own token and points
 * change only on a confirmation, and only then is the result true.
 */
#include "app/race/client/RacePointsReset.h"

#include <memory>

#include <QPromise>

#include "app/foundation/log/Log.h"
#include "app/foundation/time/AppTime.h"
#include "app/race/client/RaceClient.h"
#include "app/race/client/RaceIdentity.h"

namespace quendal {
namespace {

constexpr std::chrono::milliseconds kPollInterval{200};
// 40 polls of 200 ms give the server about 8 s to confirm.
constexpr int kMostPolls = 40;

// Everything one reset needs after start() has returned; the poll callback's shared pointer keeps
// it alive. The settings are only referenced and must outlive the exchange.
struct ResetExchange {
    explicit ResetExchange(AppSettings &s) : settings(s) {}

    AppSettings &settings;
    std::unique_ptr<RaceClient> client;
    ScheduledJob poll;
    int polls = 0;
    QPromise<bool> promise;
};

void finish(const std::shared_ptr<ResetExchange> &exchange)
{
    exchange->poll.cancel();
    exchange->client->close();
    const bool confirmed = exchange->client->resetDone();
    // Without a confirmation the token stays, so a later try sends the same one.
    if (confirmed) {
        Log::info(Log::Area::race, QStringLiteral("points reset confirmed by server"));
        RaceIdentity(exchange->settings).startAfresh();
    } else {
        Log::warn(Log::Area::race, QStringLiteral("points reset not confirmed \u2013 nothing changed"));
    }
    // Published after startAfresh(), so whoever waits on the future already finds the new token in
    // the settings.
    exchange->promise.addResult(confirmed);
    exchange->promise.finish();
    // Comes last because the client is still asked for its result above; the empty pointer also
    // tells a late poll to do nothing.
    exchange->client.reset();
}

} // namespace

QFuture<bool> RacePointsReset::start(const QString &server, AppSettings &settings)
{
    return start(server, settings, AppTime::scheduler(), AppTime::clock(), makeWebRaceSocket);
}

QFuture<bool> RacePointsReset::start(const QString &server, AppSettings &settings, Scheduler &scheduler,
                                     const Clock &clock, RaceSocketFactory sockets)
{
    auto exchange = std::make_shared<ResetExchange>(settings);
    exchange->promise.start();
    QFuture<bool> future = exchange->promise.future();
    // The reset sends the token alone; it races in no language, so the language is a placeholder.
    RaceClient::Identity identity{RaceIdentity(settings).storedToken(), QString(), LearnLanguage::de};
    exchange->client =
        std::make_unique<RaceClient>(scheduler, clock, std::move(sockets), settings, std::move(identity));
    exchange->client->reset(server);
    exchange->poll = scheduler.every(kPollInterval, [exchange] {
        if (!exchange->client)
            return;
        ++exchange->polls;
        // finish() asks resetDone() itself, so a confirmation seen on the fortieth poll still
        // counts as success.
        if (exchange->client->resetDone() || exchange->client->status().isFailed() || exchange->polls >= kMostPolls)
            finish(exchange);
    });
    return future;
}

} // namespace quendal
