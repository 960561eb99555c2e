#pragma once
// Asks the race server's health endpoint how many players are online: one GET per probe, ended
// after 8 s. Answers arrive on this object's thread (the user-interface thread); probes end with
// cancel() or with this object.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>

#include "app/foundation/time/Scheduler.h"
#include "app/play/RaceHealth.h"

class QNetworkReply;

namespace quendal {

class OnlineProbe : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kTimeout{8};
    // The answer, or none: no address, a transport error or the time-out (the HTTP status is not
    // looked at; a body with any status is an answer).
    using Done = std::function<void(std::optional<HealthAnswer>)>;

    // On the app's scheduler when none is given.
    explicit OnlineProbe(std::shared_ptr<Scheduler> scheduler = nullptr, QObject *parent = nullptr);
    ~OnlineProbe() override;

    // Probes the health endpoint of the race server setting `server`; `done` runs once, later,
    // unless the probe is cancelled first (a setting with no address ends with none at once).
    void probe(const QString &server, Done done);
    // Ends every running probe; their `done` never runs.
    void cancel();
    int running() const { return int(m_replies.size()); }

private:
    std::shared_ptr<Scheduler> m_scheduler;
    QNetworkAccessManager m_network;
    QList<QPointer<QNetworkReply>> m_replies;
};

} // namespace quendal
