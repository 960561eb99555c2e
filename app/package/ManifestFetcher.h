#pragma once
// One request for the package manifest: no response → offline, an HTTP status outside 200–299 →
// server(status), a body that does not decode (or is too large, or a redirect to an address
// that is not accepted) → damaged. Writes nothing: the caller caches the document only when it
// adopts the manifest. Lives on the user-interface thread; results arrive there.
#include <chrono>
#include <functional>
#include <memory>
#include <variant>

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include "app/foundation/time/Scheduler.h"
#include "app/package/PackageManifest.h"
#include "app/package/PackageProblem.h"

namespace quendal {

class ManifestFetcher : public QObject {
    Q_OBJECT
public:
    struct Fetched {
        PackageManifest manifest;
        QByteArray document; // the body as received, for the cache
    };
    using Result = std::variant<Fetched, PackageProblem>;
    using Done = std::function<void(Result)>;

    // Waiting longer than this for the next bytes counts as no response.
    static constexpr std::chrono::seconds kRequestTimeout{60};
    // A manifest lists a few hundred files; anything far larger is not one.
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

    explicit ManifestFetcher(std::shared_ptr<Scheduler> scheduler = nullptr,
                             Scheduler::Duration requestTimeout = kRequestTimeout, QObject *parent = nullptr);

    // Requests the manifest; `done` runs once, later, on this object's thread, unless this
    // object is destroyed first.
    void fetch(const QUrl &url, Done done);

private:
    std::shared_ptr<Scheduler> m_scheduler;
    Scheduler::Duration m_requestTimeout;
    QNetworkAccessManager m_network;
};

} // namespace quendal
