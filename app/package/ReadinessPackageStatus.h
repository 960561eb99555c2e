#pragma once
// The language package's state as the learner sees it: the model store's state folded together
// with the network kind and the learner's cellular choice. Derived on every read, never stored.
#include <QString>

#include "app/package/ModelStoreState.h"
#include "app/package/NetworkMonitor.h"
#include "app/package/PackageProblem.h"

namespace quendal {

class ReadinessPackageStatus {
public:
    enum class Case { missing, waitingForWiFi, downloading, failed, unknown, offline, preparing, ready };

    // The package, or part of it, must be downloaded; `bytes` still to fetch.
    static ReadinessPackageStatus missing(qint64 bytes);
    // A download runs but waits, on a metered network that it may not use.
    static ReadinessPackageStatus waitingForWiFi(qint64 remaining);
    static ReadinessPackageStatus downloading(qint64 received, qint64 total);
    static ReadinessPackageStatus failed(PackageProblem problem, bool canRetry);
    // The first check has not finished and no files are present.
    static ReadinessPackageStatus unknown() { return ReadinessPackageStatus(Case::unknown); }
    // Nothing can happen now: there is no network.
    static ReadinessPackageStatus offline() { return ReadinessPackageStatus(Case::offline); }
    // The phoneme model is being prepared on the device.
    static ReadinessPackageStatus preparing() { return ReadinessPackageStatus(Case::preparing); }
    static ReadinessPackageStatus ready() { return ReadinessPackageStatus(Case::ready); }

    // The status for a model store's state, whether its package files are present, its
    // cellular choice and the network kind.
    static ReadinessPackageStatus derive(const ModelStoreState &state, bool filesPresent, bool downloadAllowsCellular,
                                         NetworkMonitor::Kind network);

    // A problem of the connection (no response, a cut transfer): shown as offline while there
    // is no network, and retried when Wi-Fi comes.
    static bool isConnectionProblem(const PackageProblem &problem);

    Case which() const { return m_case; }
    bool is(Case c) const { return m_case == c; }
    // missing's bytes; 0 otherwise.
    qint64 bytes() const { return m_first; }
    // waitingForWiFi's remaining bytes; 0 otherwise.
    qint64 remaining() const { return m_first; }
    // downloading's payload; 0 otherwise.
    qint64 received() const { return m_first; }
    qint64 total() const { return m_second; }
    // failed's payload; offline and false otherwise.
    PackageProblem problem() const { return m_problem; }
    bool canRetry() const { return m_canRetry; }

    // The case name ("waitingForWiFi"); the package views name themselves "package." + it.
    QString caseName() const;
    // The case name with its payload and labels: missing(bytes: 5000),
    // downloading(received: 300, total: 1000), failed(server(503), canRetry: true).
    QString text() const;

    friend bool operator==(const ReadinessPackageStatus &, const ReadinessPackageStatus &) = default;

private:
    explicit ReadinessPackageStatus(Case c) : m_case(c) {}

    Case m_case;
    qint64 m_first = 0;
    qint64 m_second = 0;
    PackageProblem m_problem = PackageProblem::offline();
    bool m_canRetry = false;
};

} // namespace quendal
