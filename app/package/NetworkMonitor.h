#pragma once
// Which kind of network the device is on: none, an unmetered one (wifi) or a metered one
// (cellular). One per process, watching the platform's network path from construction to the
// end of the process. A report is classified where it arrives and applied later on the
// user-interface thread; only a real change is logged ("network: wifi → cellular"), signalled
// and passed to onChange. Where the platform has no backend the kind stays wifi and one log
// line says so. Tests drive it through a fake source or apply().
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>

#include "app/package/NetworkMonitorSource.h"

namespace quendal {

class NetworkMonitor : public QObject {
    Q_OBJECT

public:
    enum class Kind { offline, wifi, cellular };
    Q_ENUM(Kind)

    // "offline", "wifi", "cellular".
    static QString rawValue(Kind kind);
    static std::optional<Kind> fromRaw(const QString &raw);

    // No route → offline; a route that is expensive or constrained → cellular, whatever its
    // interface; any other route → wifi.
    static Kind classify(const NetworkPath &path);

    // The process-wide monitor over the platform's network information, made on first use
    // (on the user-interface thread) and never released.
    static NetworkMonitor &shared();

    // Starts as wifi and stays so until apply() is called.
    explicit NetworkMonitor(QObject *parent = nullptr);
    // Starts as wifi and watches `source` (which it owns) until it goes.
    explicit NetworkMonitor(std::unique_ptr<NetworkPathSource> source, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    bool isMetered() const { return m_kind == Kind::cellular; }

    // Applies a kind on the user-interface thread: nothing when it is unchanged; otherwise
    // logs, sets, signals and calls onChange.
    void apply(Kind kind);

    // Called after each change; a later assignment replaces the earlier one.
    std::function<void(Kind)> onChange;

signals:
    void kindChanged(NetworkMonitor::Kind kind);

private:
    Kind m_kind = Kind::wifi;
};

} // namespace quendal
