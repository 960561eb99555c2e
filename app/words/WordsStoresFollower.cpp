/*
 * Keeps a model connected to the stores it currently has. set() listens for storesChanged and
 * calls run(), as does each later storesChanged; run() drops the old connections and calls the
 * model's follow, which makes new ones through watch().
 */
#include "app/words/WordsStoresFollower.h"

#include <utility>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordListStore.h"

namespace quendal {

WordsStoresFollower::WordsStoresFollower(QObject *receiver, std::function<void()> follow)
    : m_receiver(receiver), m_follow(std::move(follow))
{
}

// The storesChanged connection captures `this` but has the model as its context, so it would
// outlive the follower unless cut here.
WordsStoresFollower::~WordsStoresFollower()
{
    QObject::disconnect(m_replaced);
    drop();
}

bool WordsStoresFollower::set(WordsStores *stores)
{
    if (m_stores == stores)
        return false;
    QObject::disconnect(m_replaced);
    m_stores = stores;
    if (stores)
        m_replaced = QObject::connect(stores, &WordsStores::storesChanged, m_receiver, [this] { run(); });
    // Runs for null as well, so the model can refresh to an empty state.
    run();
    return true;
}

void WordsStoresFollower::watch(int stores, const std::function<void()> &react)
{
    if (!m_stores)
        return;
    // Connects one store's signals, skipping a store that is null. connect() copies `react`, so
    // holding it by reference for this call is enough.
    const auto on = [this, &react](auto *store, auto... changes) {
        if (store)
            (m_connections.append(QObject::connect(store, changes, m_receiver, react)), ...);
    };
    if (stores & vocabulary)
        on(m_stores->vocabulary(), &VocabularyStore::vocabularyChanged, &VocabularyStore::translationsChanged,
           &VocabularyStore::languageCodeChanged);
    if (stores & learning)
        on(m_stores->learning(), &LearningStore::wordsChanged);
    if (stores & wordList)
        on(m_stores->wordList(), &WordListStore::wordsChanged);
    if (stores & recordings)
        on(m_stores->recordings(), &RecordingStore::recordingsChanged);
}

void WordsStoresFollower::run()
{
    // Without this, every replaced store would add a second set of connections and one change
    // would call the model twice.
    drop();
    m_follow();
}

void WordsStoresFollower::drop()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
}

} // namespace quendal
