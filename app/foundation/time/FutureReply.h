#pragma once
// A future's result handed to a receiver on the receiver's thread, only while the receiver lives.
// Qt 6.4's QFuture::then(context, …) asserts when its context is gone before the future ends
// (a screen closed while its work still runs); a watcher owned by the receiver goes with it.
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <type_traits>
#include <utility>

namespace quendal {

// Calls `handle(result)` once `future` has a result; nothing when it ends without one (cancelled,
// its promise dropped) or the receiver went first.
template <typename T, typename Handle>
void onFutureResult(const QFuture<T> &future, QObject *receiver, Handle &&handle)
{
    static_assert(!std::is_void_v<T>, "a future without a result has nothing to hand over");
    auto *watcher = new QFutureWatcher<T>(receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, receiver,
                     [watcher, handle = std::forward<Handle>(handle)]() mutable {
                         watcher->deleteLater();
                         const QFuture<T> done = watcher->future();
                         if (!done.isCanceled() && done.resultCount() > 0)
                             handle(done.result());
                     });
    watcher->setFuture(future);
}

} // namespace quendal
