/*
 * Builds the rows of the grammar topic list from the content store's index and the learner's
 * progress. open() binds the two stores and follows the learning store's change signal; a change
 * rebuilds the whole list through update(). Rows keep the order in which the content store gives
 * levels and entries.
 */
#include "app/exercises/GrammarListModel.h"

#include "app/exercises/ExerciseVoice.h"
#include "app/foundation/content/ContentStore.h"
#include "app/foundation/stores/LearningStore.h"

namespace quendal {

GrammarListModel::GrammarListModel(QObject *parent)
    : QObject(parent), m_topics({"id", "level", "title", "term", "symbol", "tone", "counter"}, "id")
{
}

void GrammarListModel::open()
{
    if (m_env)
        open(m_env->content(), m_env->learning());
}

void GrammarListModel::open(ContentStore *content, LearningStore *learning)
{
    // The old store is let go first. Opening again with the same store would otherwise leave two
    // connections and rebuild the list twice for one change.
    if (m_learning)
        disconnect(m_learning, nullptr, this, nullptr);
    m_content = content;
    m_learning = learning;
    if (learning)
        connect(learning, &LearningStore::grammarChanged, this, &GrammarListModel::update);
    update();
}

void GrammarListModel::update()
{
    QList<QVariantMap> rows;
    // Without a content store the rows stay empty, and setting them below clears what an earlier
    // open() had shown.
    if (m_content) {
        for (const CEFRLevel level : m_content->grammarLevels()) {
            for (const GrammarIndexEntry &entry : m_content->grammarEntries(level)) {
                LearningStore::GrammarProgress progress;
                if (m_learning) {
                    const auto found = m_learning->grammar().find(entry.id);
                    if (found != m_learning->grammar().end())
                        progress = found->second;
                }
                // The half-filled circle is the middle case, replaced below at either end. Two
                // rounds with one clean keep it and show "1/3"; three clean rounds bring the seal;
                // no round yet brings the empty circle and no counter.
                QString symbol = QStringLiteral("circle.lefthalf.filled");
                QString tone = QStringLiteral("accent");
                if (progress.cleanRounds >= kSolidRounds) {
                    symbol = QStringLiteral("checkmark.seal.fill");
                    tone = QStringLiteral("success");
                } else if (progress.rounds < 1) {
                    symbol = QStringLiteral("circle");
                    tone = QStringLiteral("inkTertiary");
                }
                rows.append({{"id", QString::fromStdString(entry.id)},
                             {"level", ExerciseVoice::levelCode(level)},
                             {"title", QString::fromStdString(entry.title)},
                             {"term", QString::fromStdString(entry.term)},
                             {"symbol", symbol},
                             {"tone", tone},
                             {"counter", progress.rounds >= 1 ? QStringLiteral("%1/3").arg(progress.cleanRounds)
                                                              : QString()}});
            }
        }
    }
    m_topics.setRows(rows);
}

} // namespace quendal
