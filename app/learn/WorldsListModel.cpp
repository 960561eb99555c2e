#include "app/learn/WorldsListModel.h"

#include "app/learn/WorldProgress.h"

namespace quendal {

WorldsListModel::WorldsListModel(QObject *parent) : QObject(parent), m_rows({"id", "title", "subtitle"}, "id") {}

void WorldsListModel::setVocabulary(VocabularyStore *vocabulary)
{
    if (vocabulary == m_vocabulary)
        return;
    if (m_vocabulary)
        disconnect(m_vocabulary, nullptr, this, nullptr);
    m_vocabulary = vocabulary;
    if (vocabulary)
        connect(vocabulary, &VocabularyStore::vocabularyChanged, this, &WorldsListModel::refresh);
    emit vocabularyChanged();
    refresh();
}

void WorldsListModel::setLearning(LearningStore *learning)
{
    if (learning == m_learning)
        return;
    if (m_learning)
        disconnect(m_learning, nullptr, this, nullptr);
    m_learning = learning;
    if (learning)
        connect(learning, &LearningStore::wordsChanged, this, &WorldsListModel::refresh);
    emit learningChanged();
    refresh();
}

void WorldsListModel::refresh()
{
    QList<QVariantMap> rows;
    const Vocabulary *vocabulary = m_vocabulary ? m_vocabulary->vocabulary() : nullptr;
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
