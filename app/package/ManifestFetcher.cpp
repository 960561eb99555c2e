#include "app/package/ManifestFetcher.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include "app/foundation/log/Log.h"
#include "app/package/DownloadReply.h"
#include "app/package/IdleTimeout.h"
#include "app/package/PackageUrl.h"

namespace quendal {
namespace {

// The state of one request; deleted with its reply.
struct Request {
    ManifestFetcher::Done done;
    std::unique_ptr<IdleTimeout> timeout;
    std::optional<PackageProblem> refused; // set when we aborted it ourselves
    bool finished = false;

    void finish(QNetworkReply *reply, ManifestFetcher::Result result)
    {
        if (finished)
            return;
        finished = true;
        timeout->stop();
        // The callback may delete the fetcher, and the reply with it: detach first.
        ManifestFetcher::Done callback = std::move(done);
        reply->deleteLater();
        callback(std::move(result));
    }
};

ManifestFetcher::Result resultOf(QNetworkReply *reply, const Request &request)
{
    if (request.refused)
        return *request.refused;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A redirect left unfollowed goes somewhere we do not fetch from.
    if (status.isValid() && status.toInt() >= 300 && status.toInt() <= 399 && reply->hasRawHeader("Location"))
        return PackageProblem::damaged();
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return PackageProblem::server(status.toInt());
    if (reply->error() != QNetworkReply::NoError) {
        // Without an answer the device is taken to be offline, unless the host itself could
        // not be reached (refused, name not found) while the network works.
        const DownloadEvent::Reason reason
            = downloadFailureReason(DomainError::network(reply->error(), reply->errorString()).form());
        return reason == DownloadEvent::Reason::unreachable() ? PackageProblem::unreachable() : PackageProblem::offline();
    }
    const QByteArray body = reply->readAll();
    try {
        return ManifestFetcher::Fetched{PackageManifest::decode(body), body};
    } catch (const std::exception &error) {
        Log::line(QStringLiteral("manifest: refused as damaged: ") + QString::fromUtf8(error.what()));
        return PackageProblem::damaged();
    }
}

} // namespace

ManifestFetcher::ManifestFetcher(std::shared_ptr<Scheduler> scheduler, Scheduler::Duration requestTimeout, QObject *parent)
    : QObject(parent), m_scheduler(schedulerOrDefault(std::move(scheduler))), m_requestTimeout(requestTimeout)
{
    m_network.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

void ManifestFetcher::fetch(const QUrl &url, Done done)
{
    // The manifest's own address follows the rule of its entries'.
    if (!PackageUrl::isAccepted(url)) {
        Log::line(QStringLiteral("manifest: refused as damaged: address not accepted: ")
                  + url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        QMetaObject::invokeMethod(
            this, [done = std::move(done)] { done(PackageProblem::damaged()); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply *reply = m_network.get(request);
    auto state = std::make_shared<Request>();
    state->done = std::move(done);
    QPointer<QNetworkReply> guarded(reply);
    state->timeout = std::make_unique<IdleTimeout>(m_scheduler, m_requestTimeout, [guarded] {
        if (guarded)
            guarded->abort();
    });
    auto refuse = [state, reply](PackageProblem problem) {
        state->refused = problem;
        reply->abort();
    };
    connect(reply, &QNetworkReply::redirected, reply, [reply, refuse](const QUrl &target) {
        if (PackageUrl::isAccepted(target))
            emit reply->redirectAllowed();
        else
            refuse(PackageProblem::damaged());
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [state, refuse](qint64 received, qint64) {
        state->timeout->restart();
        if (received > kMaxBytes)
            refuse(PackageProblem::damaged());
    });
    connect(reply, &QNetworkReply::finished, reply, [state, reply] { state->finish(reply, resultOf(reply, *state)); });
    state->timeout->restart();
}

} // namespace quendal
