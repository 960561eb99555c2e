#pragma once
// How a Words screen model follows its WordsStores. The model hands in its `follow`, which names
// the stores whose changes it reacts to (watch) and refreshes itself; it runs when the model is
// given another stores object and whenever a store inside it is replaced, each run first dropping
// what the run before connected. Reads as the stores pointer it holds. UI thread only.
//
//   WordsStoresFollower m_stores{this, [this] { follow(); }};
//   void Model::setStores(WordsStores *stores) { if (m_stores.set(stores)) emit storesChanged(); }
//   void Model::follow() { m_stores.watch(WordsStoresFollower::recordings, &Model::refresh); refresh(); }
#include <functional>

#include <QList>
#include <QMetaObject>
#include <QPointer>

#include "app/words/WordsStores.h"

namespace quendal {

class WordsStoresFollower {
public:
    // The stores a model can watch; or-ed together.
    enum Store : int { vocabulary = 1 << 0, learning = 1 << 1, wordList = 1 << 2, recordings = 1 << 3 };

    // `receiver` is the model: the connections live no longer than it.
    WordsStoresFollower(QObject *receiver, std::function<void()> follow);
    ~WordsStoresFollower();
    WordsStoresFollower(const WordsStoresFollower &) = delete;
    WordsStoresFollower &operator=(const WordsStoresFollower &) = delete;

    WordsStores *get() const { return m_stores; }
    operator WordsStores *() const { return m_stores; }
    WordsStores *operator->() const { return m_stores; }

    // Follows `stores` (null: none) and runs `follow`; false, running nothing, when they are
    // followed already.
    bool set(WordsStores *stores);

    // For `follow`: every change of the `stores` set now calls `react` until the next run.
    void watch(int stores, const std::function<void()> &react);
    template <typename Receiver> void watch(int stores, void (Receiver::*slot)())
    {
        auto *receiver = static_cast<Receiver *>(m_receiver);
        watch(stores, [receiver, slot] { (receiver->*slot)(); });
    }

private:
    void run();
    void drop();

    QObject *m_receiver;
    std::function<void()> m_follow;
    QPointer<WordsStores> m_stores;
    QMetaObject::Connection m_replaced;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace quendal
