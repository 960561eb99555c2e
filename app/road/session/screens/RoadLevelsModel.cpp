/*
 * Builds the list of roads to choose from, one part at a time, as sections of rows. Every change
 * ends in `rebuild`, which replaces the sections of the chosen part and announces them: a new
 * environment and reloaded progress get there through `reloadProgress`, a new part and the stores'
 * change signals directly. The part builders read the environment without checking it, so they
 * rely on `rebuild` having done so. Stars come from a copy of the stored progress, which is read
 * again only in `reloadProgress`.
 */
#include "app/road/session/screens/RoadLevelsModel.h"

#include <algorithm>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "app/foundation/stores/CustomRoadStore.h"
#include "app/foundation/stores/FollowedStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/text/Utf8.h"
#include "app/road/model/RoadCatalog.h"
#include "app/road/session/RoadProgressStore.h"
#include "core/road/RoadListRules.h"

namespace quendal {
namespace {

RoadListSection section(const QString &header, QList<RoadListRow> rows, bool ownRoads = false)
{
    return {.header = header, .ownRoads = ownRoads, .rows = std::move(rows)};
}

} // namespace

RoadLevelsModel::RoadLevelsModel(QObject *parent) : QObject(parent) {}

RoadLevelsModel::~RoadLevelsModel() = default;

void RoadLevelsModel::setEnvironment(RoadEnvironment *env)
{
    // Setting the same environment again must stop here, or the connections below would be made
    // twice and each store change would rebuild the list twice.
    if (m_env == env)
        return;
    // The connections are to the environment's stores, not to the environment.
    if (m_env)
        unfollowStores(this, m_env->services().vocabulary, m_env->services().wordList, m_env->services().customRoads);
    m_env = env;
    if (env) {
        const RoadEnvironment::Services &s = env->services();
        connect(&s.vocabulary, &VocabularyStore::vocabularyChanged, this, &RoadLevelsModel::rebuild);
        connect(&s.wordList, &WordListStore::wordsChanged, this, &RoadLevelsModel::rebuild);
        connect(&s.customRoads, &CustomRoadStore::roadsChanged, this, &RoadLevelsModel::rebuild);
    }
    emit environmentChanged();
    // Runs after `m_env` is set because it loads from the new environment's settings; it also does
    // the first rebuild for that environment.
    reloadProgress();
}

void RoadLevelsModel::setPart(Part part)
{
    if (part == m_part)
        return;
    m_part = part;
    emit partChanged();
    rebuild();
}

QStringList RoadLevelsModel::partLabels()
{
    // `choosePart` casts an index straight to `Part`, so labels used as its choices must keep the
    // order of the enum; "Mine" stands for `Custom`.
    return {tr("Levels"), tr("Topics"), tr("Sounds"), tr("Mine")};
}

void RoadLevelsModel::choosePart(int index)
{
    // An index outside the parts, such as -1 for no selection, is ignored. `Custom` is the upper
    // bound, so a part added after it would be unreachable until this check changes.
    if (index >= 0 && index <= int(Part::Custom))
        setPart(Part(index));
}

void RoadLevelsModel::reloadProgress()
{
    auto loaded = m_env ? RoadProgressStore::load(m_env->services().settings)
                        : UserFile::Loaded<RoadProgressMap>::missing();
    // Progress that is missing or fails to load counts as empty, so the roads are still listed,
    // only without stars.
    m_progress = loaded.isOk() ? std::move(loaded).value() : RoadProgressMap{};
    rebuild();
}

void RoadLevelsModel::deleteRoad(const QString &ownId)
{
    // Nothing is rebuilt here: the list follows the store's `roadsChanged`, connected in
    // `setEnvironment`.
    if (m_env)
        m_env->services().customRoads.deleteWithId(ownId);
}

// `roadId` is also the key into the stored progress, so it must be the same id the road's result
// is saved under, or the row shows no stars.
RoadListRow RoadLevelsModel::row(const QString &symbol, const QString &tint, const std::string &title,
                                 const std::string &subtitle, std::size_t words, const std::string &roadId) const
{
    const auto stored = m_progress.find(roadId);
    // -1 means not completed, which differs from a completed road with 0 stars. Stored values are
    // clamped before narrowing to int: a completed road with 5 shows 3, and an unfinished one
    // gives -1 whatever its best.
    const int stars = stored != m_progress.end() && stored->second.completed
                          ? int(std::clamp<std::int64_t>(stored->second.bestStars, 0, 3))
                          : -1;
    return {.symbol = symbol,
            .tint = tint,
            .title = fromUtf8(title),
            .subtitle = fromUtf8(subtitle),
            .words = int(words),
            .roadId = fromUtf8(roadId),
            .ownId = {},
            .stars = stars};
}

QList<RoadListSection> RoadLevelsModel::levelSections() const
{
    const LearnerSettings settings(m_env->services().settings, m_env->services().readiness.language());
    const CEFRLevel learner = RoadListRules::learnerLevel(settings.level().toStdString());
    QList<RoadListRow> rows;
    for (const RoadListRules::LevelRow &level :
         RoadListRules::levelRows(m_env->services().vocabulary.vocabulary(), learner)) {
        // The code is both the title and the end of the road id: a code of "A2" gives "level-A2".
        const std::string code(rawValue(level.level));
        rows.append(row(level.learners ? QStringLiteral("star.circle.fill") : QStringLiteral("flag.fill"),
                        level.learners ? QStringLiteral("accent") : QStringLiteral("secondary"), code,
                        tr("Random words of level ").toStdString() + code, level.words, "level-" + code));
    }
    return {section(tr("Level roads"), rows)};
}

QList<RoadListSection> RoadLevelsModel::topicSections() const
{
    const VocabularyStore &vocabulary = m_env->services().vocabulary;
    // The loop below dereferences the vocabulary, so while there is none the part has no sections
    // at all.
    if (!vocabulary.vocabulary())
        return {};
    const std::vector<RoadBuilders::TopicRoad> roads = m_env->services().catalog.topicRoads(vocabulary);
    const bool german = VocabularyStore::germanTitles();
    QList<RoadListSection> sections;
    // Sections follow the order of the worlds, and rows keep the catalog's order within each. A
    // world without roads still gets its header with no rows, while a road whose world is not in
    // the vocabulary is not listed.
    for (const ThemeWorld &world : vocabulary.vocabulary()->worlds()) {
        QList<RoadListRow> rows;
        for (const RoadBuilders::TopicRoad &road : roads)
            if (road.world == world.id)
                rows.append(row(QStringLiteral("tag.fill"), QStringLiteral("accent"), road.title, {}, road.words, road.id));
        sections.append(section(fromUtf8(german ? world.titleDE : world.titleEN), rows));
    }
    return sections;
}

QList<RoadListSection> RoadLevelsModel::soundSections() const
{
    QList<RoadListRow> rows;
    // Only the symbol, tint and subtitle depend on whether the road can be assessed; title, word
    // count and id are taken the same way.
    for (const RoadLevel &road : m_env->services().catalog.soundLevels())
        rows.append(road.assessable ? row(QStringLiteral("checkmark.circle"), QStringLiteral("green"), road.title,
                                          tr("with check").toStdString(), road.words.size(), road.id)
                                    : row(QStringLiteral("ear"), QStringLiteral("secondary"), road.title,
                                          tr("listen and repeat").toStdString(), road.words.size(), road.id));
    return {section(tr("Sounds"), rows)};
}

QList<RoadListSection> RoadLevelsModel::ownSections() const
{
    const RoadEnvironment::Services &s = m_env->services();
    QList<RoadListSection> sections;
    // The saved words get a section only when the catalog makes a road of them, whereas the
    // section of own roads below is added even when empty.
    if (const auto mine = s.catalog.myWordsLevel(s.wordList))
        sections.append(section(tr("Saved words"), {row(QStringLiteral("star.fill"), QStringLiteral("yellow"), mine->title,
                                                         tr("from Practice and the road").toStdString(),
                                                         mine->words.size(), mine->id)}));
    QList<RoadListRow> rows;
    for (const CustomRoad &road : s.customRoads.roads()) {
        // Two ids are kept: the catalog's level id finds the progress, and `ownId`, set below, is
        // the custom road's own id, the one `deleteRoad` hands to the store.
        RoadListRow own = row(QStringLiteral("road.lanes.curved.right"), QStringLiteral("indigo"), road.name,
                              RoadListRules::ownRoadPreview(road.words), road.words.size(), s.catalog.customLevel(road).id);
        own.ownId = fromUtf8(road.id.text());
        rows.append(own);
    }
    sections.append(section(tr("My roads"), rows, true));
    return sections;
}

QVariantList RoadLevelsModel::sectionValues() const
{
    QVariantList values;
    values.reserve(m_sections.size());
    for (const RoadListSection &s : m_sections)
        values.append(QVariant::fromValue(s));
    return values;
}

// Replaces the whole list and emits `sectionsChanged` even if the new rows equal the old ones.
// Without an environment it returns early, leaving the sections as they were and emitting nothing.
void RoadLevelsModel::rebuild()
{
    if (!m_env)
        return;
    switch (m_part) {
    case Part::Levels: m_sections = levelSections(); break;
    case Part::Topics: m_sections = topicSections(); break;
    case Part::Sounds: m_sections = soundSections(); break;
    case Part::Custom: m_sections = ownSections(); break;
    }
    emit sectionsChanged();
}

} // namespace quendal
