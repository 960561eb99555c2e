/*
 * Runs each probe as its own network reply with its own time limit. The reply's finished signal is
 * the single exit for an answer, an error, a time-out and a cancel.
 */
#include "app/play/OnlineProbe.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include "app/package/IdleTimeout.h"

namespace quendal {
namespace {

constexpr char kCancelled[] = "quendalCancelled";

} // namespace

OnlineProbe::OnlineProbe(std::shared_ptr<Scheduler> scheduler, QObject *parent)
    : QObject(parent), m_scheduler(schedulerOrDefault(std::move(scheduler)))
{
}

OnlineProbe::~OnlineProbe() { cancel(); }

void OnlineProbe::probe(const QString &server, Done done)
{
    const std::optional<QUrl> url = raceHealthURL(server);
    if (!url) {
        // Queued so that `done` never runs inside probe() itself.
        QMetaObject::invokeMethod(this, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    QNetworkReply *reply = m_network.get(QNetworkRequest(*url));
    m_replies.append(reply);
    QPointer<QNetworkReply> guarded(reply);
    // The time-out aborts without setting kCancelled, so the finished handler still runs `done`,
    // with none.
    auto timeout = std::make_shared<ScheduledJob>(m_scheduler->after(kTimeout, [guarded] {
        if (guarded)
            guarded->abort();
    }));
    connect(reply, &QNetworkReply::finished, this, [this, reply, timeout, done = std::move(done)] {
        timeout->cancel();
        m_replies.removeAll(reply);
        reply->deleteLater();
        if (reply->property(kCancelled).toBool())
            return;
        // No status: nothing came back from a server (refused, unreachable, timed out, aborted).
        const bool answered = reply->error() != QNetworkReply::OperationCanceledError
            && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        done(answered ? std::optional(readHealthAnswer(reply->readAll())) : std::nullopt);
    });
}

void OnlineProbe::cancel()
{
    // abort() emits finished at once and that handler edits m_replies, so the loop walks a copy.
    // The mark must be set before the abort for the handler to see it.
    const QList<QPointer<QNetworkReply>> replies = m_replies;
    m_replies.clear();
    for (const QPointer<QNetworkReply> &reply : replies) {
        if (!reply)
            continue;
        reply->setProperty(kCancelled, true);
        reply->abort();
    }
}

} // namespace quendal
