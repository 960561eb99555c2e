/*
 * Folds the application's state and the window's visibility into the one state the road session
 * acts on, testing the window first, so a minimised window reports minimised even while the
 * application is active.
 */
#include "app/road/session/RoadWindowState.h"

namespace quendal {

RoadSessionRules::WindowState roadWindowState(Qt::ApplicationState application, QWindow::Visibility window)
{
    using State = RoadSessionRules::WindowState;
    if (window == QWindow::Minimized)
        return State::minimised;
    if (window == QWindow::Hidden)
        return State::hidden;
    switch (application) {
    case Qt::ApplicationSuspended:
        return State::suspended;
    case Qt::ApplicationHidden:
        return State::hidden;
    case Qt::ApplicationInactive:
        return State::focusLost;
    case Qt::ApplicationActive:
        break;
    }
    return State::active;
}

} // namespace quendal
