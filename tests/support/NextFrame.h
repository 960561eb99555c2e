#pragma once
// Waits until a window has drawn once more: what bindings, positioners and polish changed before
// the call is then laid out and on screen. A test waits on the frame itself, never a guessed time.
#include <QQuickWindow>
#include <QSignalSpy>

namespace quendal::testing {

inline bool waitForFrame(QQuickWindow &window, int timeoutMs = 5000)
{
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    window.update();
    return swapped.wait(timeoutMs);
}

} // namespace quendal::testing
