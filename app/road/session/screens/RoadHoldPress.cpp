/*
 * Compares each reported state with the stored one, and stores the new one before emitting any
 * signal.
 */
#include "app/road/session/screens/RoadHoldPress.h"

namespace quendal {

void RoadHoldPress::setPressing(bool pressing)
{
    if (pressing == m_pressing)
        return;
    m_pressing = pressing;
    emit pressingChanged();
    if (pressing)
        emit pressed();
    else
        emit released();
}

} // namespace quendal
