/*
 * Turns the stores' contents into values the Progress tab can show directly: a share for each map
 * region, the texts and value of a world's row, and the look of a trend. The map's shares and the
 * rows both take theirs from WorldProgress::of, so they agree on a world. The two trend functions
 * read one constant table. Nothing is kept between calls.
 */
#include "app/words/progress/ProgressFigures.h"

#include "app/foundation/stores/LearningStore.h"
#include "app/learn/RegionNames.h"
#include "app/learn/WorldProgress.h"
#include "core/worldmap/ZoneKind.h"

namespace quendal {

QVariantMap regionShares(const Vocabulary *vocabulary, const LearningStore *learning)
{
    QVariantMap shares;
    if (!vocabulary)
        return shares;
    for (const ThemeWorld &world : vocabulary->worlds()) {
        const std::optional<ZoneKind> kind = zoneKindFromRaw(world.id);
        if (!kind)
            continue;
        // insert() overwrites an existing key, which is how the later of two worlds on one region
        // comes to count.
        shares.insert(rawText(*kind), WorldProgress::of(world, learning).share());
    }
    return shares;
}

int completedLessons(const ThemeWorld &world, const LearningStore *learning)
{
    if (!learning)
        return 0;
    int done = 0;
    // Walks the world's own lessons, not the learner's record, so lessons completed elsewhere stay
    // out of the count.
    for (const Lesson &lesson : world.lessons())
        done += learning->lessons().contains(lesson.id) ? 1 : 0;
    return done;
}

QVariantMap worldRow(const ThemeWorld &world, const LearningStore *learning)
{
    const WorldProgress progress = WorldProgress::of(world, learning);
    const QString title = localTitle(world.titleDE, world.titleEN);
    const QString lessons =
        QStringLiteral("%1 of %2 lessons").arg(completedLessons(world, learning)).arg(world.lessons().size());
    // Each arg() fills the lowest marker left, so the order counts: 3, 12 and 1 give "3 of 12
    // words learned · 1 mastered".
    const QString words = QStringLiteral("%1 of %2 words learned · %3 mastered")
                              .arg(progress.learned)
                              .arg(progress.words)
                              .arg(progress.mastered);
    return {{"id", QString::fromStdString(world.id)},
            {"title", title},
            {"lessonsText", lessons},
            {"value", progress.share()},
            {"wordsText", words},
            {"accessibleLabel", QStringList{title, lessons, words}.join(QStringLiteral(", "))}};
}

namespace {

struct TrendLook {
    WordProgressStore::Trend trend;
    const char *symbol;
    const char *text;
};

constexpr TrendLook kTrendLooks[] = {
    {WordProgressStore::Trend::first, "sparkles", "first attempt"},
    {WordProgressStore::Trend::better, "arrow.up.right", "better"},
    {WordProgressStore::Trend::same, "equal", "same"},
    {WordProgressStore::Trend::worse, "arrow.down.right", "worse"},
};

const TrendLook *lookOf(std::optional<WordProgressStore::Trend> trend)
{
    // An empty optional equals no trend in the table, so it runs through to the null result.
    for (const TrendLook &look : kTrendLooks)
        if (trend == look.trend)
            return &look;
    return nullptr;
}

} // namespace

QString trendSymbol(std::optional<WordProgressStore::Trend> trend)
{
    const TrendLook *look = lookOf(trend);
    return look ? QString::fromLatin1(look->symbol) : QString();
}

QString trendText(std::optional<WordProgressStore::Trend> trend)
{
    const TrendLook *look = lookOf(trend);
    return look ? QString::fromLatin1(look->text) : QString();
}

} // namespace quendal
