/*
 * Drives a unit from block to block and remembers the place in the settings. open() looks the unit
 * up and hands it to the overload, which resets the run, restores a saved place and calls
 * prepareBlock() to decide what is shown. A screen's end comes in through blockFinished(), which
 * counts the block and calls advance(); a message's Next calls advance() directly and so is not
 * counted. The shared state is m_index, m_blocksRun and m_show, and it is set before blockChanged
 * is emitted, since QML reads it back on that signal.
 */
#include "app/lessons/UnitRunnerModel.h"

#include <algorithm>
#include <utility>

#include <QVariantMap>

#include "app/foundation/content/ContentStore.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/time/Clock.h"
#include "app/lessons/LessonFlowSegments.h"
#include "app/lessons/UnitRunnerChoice.h"

namespace quendal {
namespace {

// The content an exercise block plays, and the message when it is missing.
struct Exercise {
    // Compared with the block's kind, and also the key under which the screen is looked up, so
    // both must be spelled alike.
    const char *kind;
    const char *missing;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    bool (*exists)(ContentStore &, const std::string &);
};

const Exercise kExercises[] = {
    {"grammar", "Grammar topic not available yet.",
     [](ContentStore &content, const std::string &id) { return content.topic(id) != nullptr; }},
    {"dialog", "Dialog not available yet.",
     [](ContentStore &content, const std::string &id) { return content.dialog(id) != nullptr; }},
    {"listening", "Listening text not available yet.",
     [](ContentStore &content, const std::string &id) { return content.listening(id) != nullptr; }},
    {"reading", "Reading text not available yet.",
     [](ContentStore &content, const std::string &id) { return content.reading(id) != nullptr; }},
};

// Where a run that was left comes back: the block it was at and how many blocks had run. Kept
// per language of the unit's content.
QString resumeKey(const ContentStore &content, const std::string &unitId)
{
    // The two-argument arg() fills both places in one pass, so a percent sign in the first value
    // is not taken for a marker.
    return QStringLiteral("unitRun.%1.%2").arg(content.language().rawValue(), QString::fromStdString(unitId));
}

} // namespace

// For kinds lesson, grammar, grammar the hook "grammar" gives 1, the first match. The comparison
// is exact, and a hook that matches no block gives 0, as if it were not set.
int unitStartBlock(const std::vector<LearningUnit::Block> &blocks, const AppSettings &settings)
{
    const std::optional<QString> hook = settings.string(QStringLiteral("QuendalUnitBlock"));
    if (!hook)
        return 0;
    const std::string kind = hook->toStdString();
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].kind == kind)
            return static_cast<int>(i);
    return 0;
}

UnitRunnerModel::UnitRunnerModel(QObject *parent) : QObject(parent), m_segments({"key", "mark"}, "key") {}

UnitRunnerModel::~UnitRunnerModel() = default;

void UnitRunnerModel::open()
{
    // Without an environment the old unit is dropped, so `found` turns false instead of still
    // describing an earlier unit.
    if (!m_env) {
        m_unit.reset();
        emit unitChanged();
        return;
    }
    LessonFlowServices services = LessonFlowServices::from(*m_env);
    // A level code that cannot be read counts as A1, both for the search below and for choosing
    // lessons later.
    const CEFRLevel level = levelFromRaw(m_levelCode.toStdString()).value_or(CEFRLevel::a1);
    const std::string id = m_unitId.toStdString();
    std::optional<LearningUnit> unit;
    if (ContentStore *content = services.content.get()) {
        // The level's own file first; a unit opened from elsewhere may live in another.
        std::vector<CEFRLevel> levels{level, CEFRLevel::a1, CEFRLevel::a2, CEFRLevel::b1, CEFRLevel::b2, CEFRLevel::c1};
        // The learner's level comes up a second time in this list; that only repeats a search that
        // found nothing.
        for (const CEFRLevel candidate : levels) {
            if (const LevelUnits *units = content->units(candidate))
                for (const LearningUnit &each : units->units)
                    if (each.id == id && !unit)
                        unit = each;
            // Stops at the first level that has the unit, so the learner's own level wins when the
            // same id occurs in several.
            if (unit)
                break;
        }
    }
    if (!unit) {
        m_unit.reset();
        emit unitChanged();
        return;
    }
    open(std::move(services), std::move(*unit), level);
}

// Content, settings and learning are dereferenced without a check here or later in the run, so the
// caller must supply them.
void UnitRunnerModel::open(LessonFlowServices services, LearningUnit unit, CEFRLevel level)
{
    m_services = std::move(services);
    m_unit = std::move(unit);
    m_level = level;
    m_finished = false;
    m_blocksRun = 0;
    AppSettings &settings = *m_services->settings;
    m_index = unitStartBlock(m_unit->blocks, settings);
    // A run that was left half-way goes on where it was, unless the start hook names a block.
    const QVariantMap left = settings.value(resumeKey(*m_services->content, m_unit->id)).toMap();
    // A place that was never saved reads as 0, which the test below treats as none. The upper
    // bound covers a unit that now has fewer blocks than when the place was saved: block 4 of a
    // unit cut to 3 blocks starts at the beginning.
    const int leftAt = left.value(QStringLiteral("block")).toInt();
    if (!settings.contains(QStringLiteral("QuendalUnitBlock")) && leftAt > 0 && leftAt < blockCount()) {
        m_index = leftAt;
        m_blocksRun = std::max(0, left.value(QStringLiteral("ran")).toInt());
    }
    // Sent before the first block is prepared, so that title and blockCount are already the new
    // unit's when blockChanged arrives.
    emit unitChanged();
    if (m_unit->blocks.empty()) {
        // Nothing to run: the unit is over at once, and not recorded.
        m_finished = true;
        m_show = Show::None;
        refreshHeader();
        emit blockChanged();
        return;
    }
    prepareBlock();
}

QString UnitRunnerModel::blockLine() const
{
    if (!m_unit || m_index >= blockCount())
        return {};
    // The kind's name goes in last, so its text is not searched for place markers. The index
    // counts from 0 and the line from 1.
    return QStringLiteral("Block %1 of %2 · %3")
        .arg(m_index + 1)
        .arg(blockCount())
        .arg(UnitRunnerBlocks::kindName(m_unit->blocks[std::size_t(m_index)].kind));
}

void UnitRunnerModel::blockFinished()
{
    // A message is not a block that ran. Counting it would let a unit of nothing but messages be
    // recorded as done.
    if (m_finished || m_show == Show::None || m_show == Show::Message)
        return;
    ++m_blocksRun;
    advance();
}

void UnitRunnerModel::advance()
{
    if (!m_unit || m_finished)
        return;
    if (m_index + 1 < blockCount()) {
        ++m_index;
        // Saved after the step and before the block is shown, so a run left during this block
        // comes back to it. The count goes along because the unit may end in a message: blocks
        // that ran before the break must still make it count as done.
        m_services->settings->setValue(resumeKey(*m_services->content, m_unit->id),
                                       QVariantMap{{QStringLiteral("block"), m_index}, {QStringLiteral("ran"), m_blocksRun}});
        prepareBlock();
        return;
    }
    // The place is removed even when nothing ran, so the next opening starts afresh.
    m_services->settings->remove(resumeKey(*m_services->content, m_unit->id));
    // A unit none of whose blocks could run is not done.
    if (m_blocksRun > 0)
        m_services->learning->markUnitDone(m_unit->id, m_services->time().now());
    // m_index stays on the last block; m_finished alone marks the end, and refreshHeader() reads
    // it, so it must be set first.
    m_finished = true;
    m_show = Show::None;
    refreshHeader();
    emit blockChanged();
}

void UnitRunnerModel::close()
{
    if (m_finished)
        emit closed();
}

// Needs an open unit and m_index within its blocks. The serial grows and the previous block's
// values are cleared first, so each branch sets only what it uses.
void UnitRunnerModel::prepareBlock()
{
    const LearningUnit::Block &block = m_unit->blocks[std::size_t(m_index)];
    ++m_blockSerial;
    m_lessonId.clear();
    m_screenUrl.clear();
    m_contentId.clear();
    m_message.clear();
    const std::string topic = block.topic.value_or(std::string());
    if (block.kind == "lesson") {
        const VocabularyStore *vocabulary = m_services->steps().vocabulary.get();
        std::optional<Lesson> lesson;
        // nextLesson() accepts a null vocabulary, so a store that has none loaded also ends in the
        // message below.
        if (block.topic && vocabulary)
            lesson = UnitRunnerChoice::nextLesson(vocabulary->vocabulary(), m_services->learning->lessons(), topic,
                                                  m_level);
        if (lesson) {
            m_show = Show::Lesson;
            m_lessonId = QString::fromStdString(lesson->id);
        } else {
            showMessage(lessonsDoneMessage());
        }
    } else if (block.kind == "review") {
        m_show = Show::Review;
    } else {
        // The fallback is set first and replaced when something better is known. It remains for a
        // kind that is not in the table and for one whose content exists but whose screen is not
        // registered.
        showMessage(laterUpdateMessage());
        for (const Exercise &exercise : kExercises) {
            if (block.kind != exercise.kind)
                continue;
            // Content is checked before the screen, so a missing text is named as such even when
            // the kind has no screen either.
            if (!block.topic || !exercise.exists(*m_services->content, topic)) {
                showMessage(QString::fromLatin1(exercise.missing));
                break;
            }
            const auto screen = m_services->screens.find(QString::fromLatin1(exercise.kind));
            if (screen != m_services->screens.end()) {
                m_show = Show::Screen;
                m_screenUrl = screen->second;
                m_contentId = QString::fromStdString(topic);
                // Takes back the fallback text set before the loop, since a screen is shown after
                // all.
                m_message.clear();
            }
            break;
        }
    }
    refreshHeader();
    emit blockChanged();
}

void UnitRunnerModel::showMessage(const QString &message)
{
    m_show = Show::Message;
    m_message = message;
}

void UnitRunnerModel::refreshHeader()
{
    QStringList keys;
    for (int i = 0; i < blockCount(); ++i)
        keys.append(QString::number(i));
    // The keys are the block numbers "0", "1" and so on. A finished unit passes the block count,
    // one past the last row, so that no row is still the current one.
    m_segments.setRows(progressSegments(keys, m_finished ? blockCount() : m_index));
}

} // namespace quendal
