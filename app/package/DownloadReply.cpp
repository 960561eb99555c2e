/*
 * Reads what a network reply says about a download and sorts failures into the few reasons the
 * package code knows. replyFailure() looks at the reply's error first and at the HTTP status only
 * when the error belongs to that answer; errors of the connection itself go through
 * downloadFailureReason(), which also serves file errors. The other two helpers read the headers
 * that matter for resuming a transfer.
 */
#include "app/package/DownloadReply.h"

#include <cerrno>

#include <QNetworkReply>
#include <QNetworkRequest>

namespace quendal {
namespace {

bool isRedirect(const QNetworkReply &reply, const QVariant &status)
{
    // The Location header is required, so a 304 without one is not taken for a redirect.
    return status.isValid() && status.toInt() >= 300 && status.toInt() <= 399 && reply.hasRawHeader("Location");
}

} // namespace

DownloadEvent::Reason downloadFailureReason(const ErrorForm &error)
{
    using Reason = DownloadEvent::Reason;
    if (error.domain == QLatin1String(ErrorDomain::posix)) {
        const qint64 code = error.code;
        // A full disk, a used-up quota and a file over the size limit all mean that the bytes do
        // not fit.
        return code == ENOSPC || code == EDQUOT || code == EFBIG ? Reason::noSpace() : Reason::other();
    }
    if (error.domain != QLatin1String(ErrorDomain::network))
        return Reason::other();
    switch (QNetworkReply::NetworkError(error.code)) {
    // The network carried the request but no host took it: not a device that is offline.
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return Reason::unreachable();
    // The connection broke or timed out, unlike the group above, where none was accepted.
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyTimeoutError:
        return Reason::connection();
    default:
        return Reason::other();
    }
}

std::optional<qint64> contentRangeStart(const QByteArray &contentRange)
{
    if (!contentRange.startsWith("bytes "))
        return std::nullopt;
    const QByteArray rangeText = contentRange.mid(6);
    const qsizetype dash = rangeText.indexOf('-');
    bool ok = false;
    const qint64 first = rangeText.left(dash).trimmed().toLongLong(&ok);
    return dash > 0 && ok ? std::optional<qint64>(first) : std::nullopt;
}

QString strongValidator(const QNetworkReply &reply)
{
    const QByteArray etag = reply.rawHeader("ETag");
    // A weak tag (W/) does not promise identical bytes, so it cannot vouch for joining two parts
    // of a file. The date is used instead, and the result is empty when that header is absent too.
    if (!etag.isEmpty() && !etag.startsWith("W/"))
        return QString::fromLatin1(etag);
    return QString::fromLatin1(reply.rawHeader("Last-Modified"));
}

std::optional<DownloadFailure> replyFailure(const QNetworkReply &reply, bool answered)
{
    using Reason = DownloadEvent::Reason;
    const QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError) {
        // No error is not enough: a reply that ended without an answer has no file to offer.
        if (!answered)
            return DownloadFailure{Reason::damaged(), QStringLiteral("redirected without an answer")};
        return std::nullopt;
    }
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Tested first because these two codes lie below the HTTP answer errors and would otherwise
    // end as `other` in the next branch.
    if (error == QNetworkReply::TooManyRedirectsError || error == QNetworkReply::InsecureRedirectError)
        return DownloadFailure{Reason::damaged(), reply.errorString()};
    // Below the errors of an HTTP answer, a status is that of an earlier answer (a redirect).
    if (error < QNetworkReply::ContentAccessDenied || !status.isValid() || isSuccessStatus(status.toInt()))
        return DownloadFailure{downloadFailureReason(DomainError::network(error, reply.errorString()).form()),
                               reply.errorString()};
    // What is left is an error of the HTTP answer itself. A 302 with a Location was not followed
    // and counts as damaged, while a 404 goes on to "server status 404".
    if (isRedirect(reply, status))
        return DownloadFailure{Reason::damaged(), QStringLiteral("redirect to an address not accepted")};
    return DownloadFailure{Reason::server(status.toInt()), QStringLiteral("server status %1").arg(status.toInt())};
}

} // namespace quendal
