/*
 * Turns one world of the vocabulary and the learner's record into a header, topic rows and a
 * nested tile model per topic. A new vocabulary or world id goes through rebuild(), which looks
 * the world up, replaces the tile models and ends in refreshProgress(). A change in the learning
 * store runs refreshProgress() alone, which refills the tile models already there. Both rely on
 * m_tiles running parallel to the world's topics. Opening a lesson runs nothing here: it records
 * the id and emits a request.
 */
#include "app/learn/WorldViewModel.h"

#include <algorithm>

#include "app/foundation/stores/FollowedStore.h"
#include "app/foundation/text/Utf8.h"
#include "app/learn/WorldProgress.h"
#include "core/vocabulary/LessonLevel.h"
#include "core/worldmap/ZoneKind.h"

namespace quendal {

namespace {

const QList<QByteArray> kTileRoles{"id", "number", "done", "stars", "level", "preview", "accessibleLabel"};
constexpr std::size_t kPreviewWords = 3;

} // namespace

WorldViewModel::WorldViewModel(QObject *parent)
    : QObject(parent), m_topics({"id", "title", "wordCount", "tiles"}, "id")
{
}

// Members are destroyed in reverse order of declaration, so m_tiles would go before m_topics and
// leave its rows with dangling pointers.
WorldViewModel::~WorldViewModel()
{
    // The rows point at the tile models: drop them first.
    m_topics.setRows({});
}

void WorldViewModel::setVocabulary(VocabularyStore *vocabulary)
{
    if (!followStore(this, m_vocabulary, vocabulary, [this](VocabularyStore *store) {
            connect(store, &VocabularyStore::vocabularyChanged, this, &WorldViewModel::rebuild);
        }))
        return;
    // A handler run directly by this signal still sees the old title and topics; contentChanged
    // tells when the new ones are in place.
    emit vocabularyChanged();
    rebuild();
}

void WorldViewModel::setLearning(LearningStore *learning)
{
    if (!followStore(this, m_learning, learning, [this](LearningStore *store) {
            connect(store, &LearningStore::wordsChanged, this, &WorldViewModel::refreshProgress);
            connect(store, &LearningStore::lessonsChanged, this, &WorldViewModel::refreshProgress);
        }))
        return;
    emit learningChanged();
    refreshProgress();
}

void WorldViewModel::setWorldId(const QString &id)
{
    if (id == m_worldId)
        return;
    m_worldId = id;
    emit worldIdChanged();
    rebuild();
}

RecordListModel *WorldViewModel::tiles(const QString &topicId) const
{
    if (!m_world)
        return nullptr;
    // A tile model is found by its topic's position; the second bound keeps the index inside
    // m_tiles.
    for (std::size_t i = 0; i < m_world->topics.size() && i < m_tiles.size(); ++i)
        if (QString::fromStdString(m_world->topics[i].id) == topicId)
            return m_tiles[i].get();
    return nullptr;
}

void WorldViewModel::rebuild()
{
    m_world = m_vocabulary ? m_vocabulary->world(m_worldId) : nullptr;
    m_title = m_world ? localTitle(m_world->titleDE, m_world->titleEN) : QString();
    // The world id doubles as the region name: "lake" is kept if it names a zone kind, otherwise
    // the region is empty. This does not depend on the world being found.
    m_region = zoneKindFromRaw(m_worldId.toStdString()) ? m_worldId : QString();

    // New tile models for the new topics; the old ones go once no row points at them.
    m_topics.setRows({});
    m_tiles.clear();
    QList<QVariantMap> rows;
    if (m_world) {
        for (const Topic &topic : m_world->topics) {
            // Each model is allocated on its own, so the pointer put in the row stays valid while
            // m_tiles grows. It has no rows until refreshProgress() fills it.
            m_tiles.push_back(std::make_unique<RecordListModel>(kTileRoles, "id"));
            rows.append({{"id", QString::fromStdString(topic.id)},
                         {"title", localTitle(topic.titleDE, topic.titleEN)},
                         {"wordCount", QStringLiteral("%1 words").arg(topic.wordCount())},
                         {"tiles", QVariant::fromValue<QObject *>(m_tiles.back().get())}});
        }
    }
    m_topics.setRows(rows);
    // Summary and progress still hold their previous values here; they are renewed next and have
    // their own signal.
    emit contentChanged();
    refreshProgress();
}

QVariantMap WorldViewModel::tileRow(const Lesson &lesson) const
{
    // The conditional yields a temporary, which the const reference keeps alive to the end of the
    // function, so the iterator below stays valid.
    const auto &lessons = m_learning ? m_learning->lessons() : LearningStore::Lessons{};
    const auto result = lessons.find(lesson.id);
    // A lesson is done as soon as it has a record, even one with 0 stars.
    const bool done = result != lessons.end();
    const std::int64_t stars = done ? result->second.stars : 0;

    const Vocabulary *vocabulary = m_vocabulary ? m_vocabulary->vocabulary() : nullptr;
    QString level;
    if (const auto dominant = vocabulary ? dominantLevel(*vocabulary, lesson.words) : std::nullopt)
        level = fromUtf8(rawValue(*dominant));

    QStringList preview;
    for (std::size_t i = 0; i < std::min(kPreviewWords, lesson.words.size()); ++i) {
        const QString word = QString::fromStdString(lesson.words[i]);
        preview.append(m_vocabulary ? m_vocabulary->displayWord(word) : word);
    }
    return {{"id", QString::fromStdString(lesson.id)},
            {"number", lesson.number},
            {"done", done},
            {"stars", int(std::clamp<std::int64_t>(stars, 0, 3))},
            {"level", level},
            {"preview", preview.join(QStringLiteral(", "))},
            {"accessibleLabel", QStringLiteral("Lesson %1").arg(lesson.number)}};
}

void WorldViewModel::refreshProgress()
{
    // Without a world the summary reads "0 of 0 words learned · 0 mastered" and the progress is 0.
    const WorldProgress progress = m_world ? WorldProgress::of(*m_world, m_learning) : WorldProgress{};
    m_summary = QStringLiteral("%1 of %2 words learned · %3 mastered")
                    .arg(progress.learned)
                    .arg(progress.words)
                    .arg(progress.mastered);
    m_progress = progress.share();
    if (m_world) {
        for (std::size_t i = 0; i < m_world->topics.size() && i < m_tiles.size(); ++i) {
            QList<QVariantMap> rows;
            for (const Lesson &lesson : m_world->topics[i].lessons)
                rows.append(tileRow(lesson));
            // Only the rows are replaced, never the model, so the pointers held by the topic rows
            // stay good.
            m_tiles[i]->setRows(rows);
        }
    }
    emit progressChanged();
}

void WorldViewModel::openLesson(const QString &lessonId)
{
    const std::string id = lessonId.toStdString();
    const auto lessons = m_world ? m_world->lessons() : std::vector<Lesson>{};
    // An id that is not among this world's lessons is ignored, as is any id while there is no
    // world.
    if (std::none_of(lessons.begin(), lessons.end(), [&](const Lesson &l) { return l.id == id; }))
        return;
    if (m_openLessonId != lessonId) {
        m_openLessonId = lessonId;
        emit openLessonIdChanged();
    }
    // Sent even when the lesson is already the open one, so a repeated tap asks again.
    // openLessonId is set by then.
    emit lessonRequested(lessonId);
}

void WorldViewModel::closeLesson()
{
    if (m_openLessonId.isEmpty())
        return;
    m_openLessonId.clear();
    emit openLessonIdChanged();
}

} // namespace quendal
