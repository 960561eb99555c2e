#pragma once
// A model that is handed a store follows it: handing it another drops every connection the model
// made to the one before, so a stale store's signals never reach it.
#include <QObject>
#include <QPointer>

namespace quendal {

// Points `slot` at `store`: disconnects `receiver` from the store before, then lets `connectTo`
// connect to the new one, if any. False, with nothing changed, when it is the same store.
template <class Store, class Connect>
bool followStore(QObject *receiver, QPointer<Store> &slot, Store *store, Connect &&connectTo)
{
    if (store == slot)
        return false;
    if (slot)
        QObject::disconnect(slot, nullptr, receiver, nullptr);
    slot = store;
    if (store)
        connectTo(store);
    return true;
}

// Disconnects `receiver` from each of the stores it followed through an environment it leaves.
template <class... Stores>
void unfollowStores(QObject *receiver, const Stores &...stores)
{
    (QObject::disconnect(&stores, nullptr, receiver, nullptr), ...);
}

} // namespace quendal
