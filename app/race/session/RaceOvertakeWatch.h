#pragma once
// Overtakes of the own racer between two looks at the standings: the order at the last look, and
// the quiet gap after an announced change so that a bunch of passes does not flood the track
// with toasts.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "app/foundation/time/Clock.h"
#include "core/race/RaceOvertakes.h"

namespace quendal {

class RaceOvertakeWatch : public QObject {
    Q_OBJECT

public:
    RaceOvertakeWatch(std::shared_ptr<const Clock> clock, std::string selfID, QObject *parent = nullptr);

    const std::vector<std::string> &lastOrder() const { return m_lastOrder; }

    // Takes `order` as the last one, without looking for overtakes.
    void reset(std::vector<std::string> order);
    // Takes `order` as the last one; the overtake to announce, if the own position changed since
    // the last look and no change was announced within the quiet gap.
    std::optional<RaceOvertake> look(std::vector<std::string> order);

signals:
    void lastOrderChanged();

private:
    std::shared_ptr<const Clock> m_clock;
    std::string m_selfID;
    std::vector<std::string> m_lastOrder;
    std::optional<Instant> m_lastAnnounced;
};

} // namespace quendal
