/*
 * Builds one row per theme world, with its title and a line of counts, from the vocabulary and
 * learning stores. Setting a store, and later that store's signals, lead to refresh(), which makes
 * the whole list anew and hands it to a single row model that lives as long as this object.
 */
#include "app/learn/WorldsListModel.h"

#include "app/foundation/stores/FollowedStore.h"
#include "app/learn/WorldProgress.h"

namespace quendal {

WorldsListModel::WorldsListModel(QObject *parent) : QObject(parent), m_rows({"id", "title", "subtitle"}, "id") {}

void WorldsListModel::setVocabulary(VocabularyStore *vocabulary)
{
    if (!followStore(this, m_vocabulary, vocabulary, [this](VocabularyStore *store) {
            connect(store, &VocabularyStore::vocabularyChanged, this, &WorldsListModel::refresh);
        }))
        return;
    emit vocabularyChanged();
    refresh();
}

void WorldsListModel::setLearning(LearningStore *learning)
{
    if (!followStore(this, m_learning, learning, [this](LearningStore *store) {
            // Lesson results are not followed, because the rows show word counts and no stars or
            // checks.
            connect(store, &LearningStore::wordsChanged, this, &WorldsListModel::refresh);
        }))
        return;
    emit learningChanged();
    refresh();
}

void WorldsListModel::refresh()
{
    QList<QVariantMap> rows;
    const Vocabulary *vocabulary = m_vocabulary ? m_vocabulary->vocabulary() : nullptr;
    // No loaded vocabulary gives an empty list, whereas a missing learning store still lists the
    // worlds, with 0 words learned.
    if (vocabulary) {
        for (const ThemeWorld &world : vocabulary->worlds()) {
            const WorldProgress progress = WorldProgress::of(world, m_learning);
            rows.append({{"id", QString::fromStdString(world.id)},
                         {"title", localTitle(world.titleDE, world.titleEN)},
                         {"subtitle", QStringLiteral("%1 topics · %2 of %3 words learned")
                                          .arg(world.topics.size())
                                          .arg(progress.learned)
                                          .arg(progress.words)}});
        }
    }
    m_rows.setRows(rows);
}

} // namespace quendal
