#pragma once
// The platform's application and window states as the road session reads them: here an
// "inactive" application only lost the focus to another window, which must not pause a road.
#include <Qt>
#include <QWindow>

#include "core/road/RoadSessionRules.h"

namespace quendal {

// A hidden or minimised window wins over the application's state; then suspended and hidden
// applications; an inactive one has only lost the focus.
RoadSessionRules::WindowState roadWindowState(Qt::ApplicationState application, QWindow::Visibility window);

} // namespace quendal
