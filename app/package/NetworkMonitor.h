#pragma once
// Which kind of network the device is on: none, an unmetered one (wifi) or a metered one
// (cellular). One per process; the platform's reports are applied on the user-interface
// thread, and only a real change is logged ("network: wifi → cellular"), signalled and passed
// to onChange. Tests drive it through apply().
#include <functional>
#include <optional>

#include <QObject>
#include <QString>

#include "core/json/RecordFields.h"

namespace quendal {

class NetworkMonitor : public QObject {
    Q_OBJECT

public:
    enum class Kind { offline, wifi, cellular };
    Q_ENUM(Kind)

    // "offline", "wifi", "cellular" (enumNames below).
    static QString rawValue(Kind kind);
    static std::optional<Kind> fromRaw(const QString &raw);

    // The process-wide monitor.
    static NetworkMonitor &shared();

    // Starts as wifi until the first report.
    explicit NetworkMonitor(QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    bool isMetered() const { return m_kind == Kind::cellular; }

    // Applies a report: nothing when the kind is unchanged; otherwise logs, sets, signals and
    // calls onChange.
    void apply(Kind kind);

    // Called after each change; a later assignment replaces the earlier one.
    std::function<void(Kind)> onChange;

signals:
    void kindChanged(NetworkMonitor::Kind kind);

private:
    Kind m_kind = Kind::wifi;
};

template <>
inline constexpr EnumNames<NetworkMonitor::Kind, 3> enumNames<NetworkMonitor::Kind>{
    "network kind",
    {{{NetworkMonitor::Kind::offline, "offline"},
      {NetworkMonitor::Kind::wifi, "wifi"},
      {NetworkMonitor::Kind::cellular, "cellular"}}}};

} // namespace quendal
