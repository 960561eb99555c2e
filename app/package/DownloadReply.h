#pragma once
// Reading a package host's answer: where a partial answer starts, the validator a resume names,
// and why an ended answer brought no whole file.
#include <optional>
#include <utility>

#include <QByteArray>
#include <QString>

#include "app/foundation/errors/ErrorMapping.h"
#include "app/package/DownloadEvent.h"

class QNetworkReply;

namespace quendal {

// Why a file did not arrive, and the words for it.
using DownloadFailure = std::pair<DownloadEvent::Reason, QString>;

inline bool isSuccessStatus(int status) { return status >= 200 && status <= 299; }

// The failure reason of an error in its domain form: a full disk is no space, a host that
// refused the connection or whose name was not found is unreachable, a network that went away
// is the connection, anything else is other.
DownloadEvent::Reason downloadFailureReason(const ErrorForm &error);

// "bytes <first>-<last>/<total>" → first; nothing when it does not read so.
std::optional<qint64> contentRangeStart(const QByteArray &contentRange);

// A strong validator for If-Range: the ETag unless it is weak, else Last-Modified.
QString strongValidator(const QNetworkReply &reply);

// Why an ended answer failed; nothing when it ended as an answer should. `answered`: its
// headers were read (redirects back to the same address end without error and without them).
std::optional<DownloadFailure> replyFailure(const QNetworkReply &reply, bool answered);

} // namespace quendal
