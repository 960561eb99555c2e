/*
 * Derives the level chips, the unit rows and the "done" line from three stores: content, finished
 * units and settings. Setting a store subscribes to its changes, and each relevant change ends in
 * rebuild(), which recomputes everything rather than patching rows. The level itself is not kept
 * here but read from the settings each time, under a key that depends on the content's language.
 * Stores may come in whatever order, since each one is tested for null before use.
 */
#include "app/lessons/LevelPathModel.h"

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/SettingsFollow.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "app/lessons/UnitRunnerBlocks.h"

namespace quendal {
namespace {

// Gives the chips their order; a level not listed here gets no chip.
constexpr CEFRLevel kLevels[] = {CEFRLevel::a1, CEFRLevel::a2, CEFRLevel::b1, CEFRLevel::b2, CEFRLevel::c1};

QString code(CEFRLevel level)
{
    const std::string_view raw = rawValue(level);
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

QString blocksLine(const LearningUnit &unit)
{
    QStringList names;
    for (const LearningUnit::Block &block : unit.blocks)
        names.append(UnitRunnerBlocks::kindName(block.kind));
    return names.join(QStringLiteral(" · "));
}

} // namespace

LevelPathModel::LevelPathModel(QObject *parent)
    : QObject(parent),
      m_levels({"code", "selected", "available"}, "code"),
      m_units({"unitId", "title", "number", "mark", "blocksLine"}, "unitId")
{
    // Without stores this yields five chips, none available, A1 selected, no units and "0 of 0
    // units done".
    rebuild();
}

LevelPathModel::~LevelPathModel() = default;

void LevelPathModel::setContent(ContentStore *content) { follow(m_content, content, &ContentStore::unitsChanged); }

void LevelPathModel::setLearning(LearningStore *learning) { follow(m_learning, learning, &LearningStore::unitsChanged); }

void LevelPathModel::setSettings(AppSettings *settings)
{
    // The filter asks levelKey() anew on each call, so it keeps matching after the content's
    // language changes.
    if (!followSettings(*this, m_settings, settings, [this](const QString &key) { return key == levelKey(); },
                        [this] { rebuild(); }))
        return;
    emit storesChanged();
    rebuild();
}

QObject *LevelPathModel::settingsObject() const { return m_settings; }

// An object of another type casts to null, which is handled like taking the settings away.
void LevelPathModel::setSettingsObject(QObject *o) { setSettings(qobject_cast<AppSettings *>(o)); }

template <class Store> void LevelPathModel::follow(QPointer<Store> &held, Store *store, void (Store::*changed)())
{
    if (store == held)
        return;
    // Drops the old store's connections to this model first; otherwise its changes would go on
    // triggering rebuilds. A store already destroyed reads as null here.
    if (held)
        disconnect(held, nullptr, this, nullptr);
    held = store;
    if (store)
        connect(store, changed, this, &LevelPathModel::rebuild);
    emit storesChanged();
    rebuild();
}

QString LevelPathModel::levelKey() const
{
    const std::optional<LearnerSettings> learner = this->learner();
    return learner ? learner->levelKey() : QString();
}

std::optional<LearnerSettings> LevelPathModel::learner() const
{
    if (!m_settings)
        return std::nullopt;
    // Built anew on each call so that the language is the present content's; new content can
    // therefore switch to another stored level.
    return LearnerSettings(*m_settings, m_content ? m_content->language() : LearnLanguage(LearnLanguage::de));
}

CEFRLevel LevelPathModel::currentLevel() const
{
    const std::optional<LearnerSettings> learner = this->learner();
    // Missing settings give an empty string, which like an unknown code ends as A1.
    return levelFromRaw(learner ? learner->level().toStdString() : std::string()).value_or(CEFRLevel::a1);
}

QString LevelPathModel::level() const { return code(currentLevel()); }

void LevelPathModel::chooseLevel(const QString &levelCode)
{
    const auto level = levelFromRaw(levelCode.toStdString());
    const std::optional<LearnerSettings> learner = this->learner();
    // An unknown code, missing stores or a level without units leaves the stored level untouched.
    if (!level || !learner || !m_content || !m_content->units(*level))
        return;
    learner->setLevel(levelCode);
    rebuild();
}

void LevelPathModel::openUnit(const QString &unitId) { emit unitRequested(unitId, level()); }

void LevelPathModel::rebuild()
{
    const CEFRLevel current = currentLevel();
    QList<QVariantMap> levelRows;
    for (const CEFRLevel each : kLevels)
        levelRows.append({{"code", code(each)},
                          {"selected", each == current},
                          {"available", m_content && m_content->units(each) != nullptr}});
    m_levels.setRows(levelRows);

    QList<QVariantMap> unitRows;
    // Null when the content has no units for this level; the list is then empty and the line reads
    // "0 of 0 units done".
    const LevelUnits *path = m_content ? m_content->units(current) : nullptr;
    int done = 0;
    bool currentMarked = false;
    if (path) {
        int number = 1;
        for (const LearningUnit &unit : path->units) {
            // Being done does not depend on order: with the first and third of three units
            // finished, the marks are done, current, done and the line says "2 of 3 units done".
            // With all finished, no row is current.
            const bool isDone = m_learning && m_learning->units().contains(unit.id);
            QString state = QStringLiteral("plain");
            if (isDone) {
                state = QStringLiteral("done");
                ++done;
            } else if (!currentMarked) {
                state = QStringLiteral("current");
                currentMarked = true;
            }
            unitRows.append({{"unitId", QString::fromStdString(unit.id)},
                             {"title", QString::fromStdString(unit.title)},
                             {"number", number++},
                             {"mark", state},
                             {"blocksLine", blocksLine(unit)}});
        }
    }
    m_units.setRows(unitRows);
    m_doneLine = QStringLiteral("%1 of %2 units done").arg(done).arg(unitRows.size());
    // Emitted last, so a listener that reads the level or the line finds rows and text already up
    // to date.
    emit pathChanged();
}

} // namespace quendal
