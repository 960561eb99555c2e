/*
 * Carries a gate from its outcome to the next step. Game state and feedback change at once, then a
 * wait on the flow leads to a call through m_road: drive on, present the gate again or arm it.
 * Since those waits share the caller's task, cancelling it ends the chain at any point. softPass
 * and skip update the game before the result is reported, because the report reads the last
 * attempt stored there.
 */
#include "app/road/session/RoadGateOutcome.h"

#include <algorithm>
#include <string>

#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/time/Clock.h"
#include "app/road/model/RoadGame.h"
#include "app/road/scene/GameSounds.h"
#include "app/road/session/RoadAmbience.h"
#include "app/road/session/RoadDrill.h"
#include "app/road/session/RoadFlows.h"
#include "app/road/session/RoadReferencePlayer.h"
#include "app/road/session/RoadStores.h"
#include "app/road/session/RoadTakeJudge.h"
#include "app/speech/turn/SpeakingTurn.h"
#include "core/road/RoadSessionLines.h"
#include "core/road/RoadSessionRules.h"
#include "core/road/RoadTexts.h"

namespace quendal {

namespace Rules = RoadSessionRules;

RoadGateOutcome::RoadGateOutcome(RoadGame &game, SpeakingTurn &turn, RoadFlows &flows, GameSounds &sounds,
                                 RoadAmbience &ambience, RoadDrill &drill, RoadReferencePlayer &player,
                                 const RoadTakeJudge &judge, const RoadStores &stores,
                                 std::shared_ptr<const Clock> clock, RoadLog log, Road road, QObject *parent)
    : QObject(parent), m_game(game), m_turn(turn), m_flows(flows), m_sounds(sounds), m_ambience(ambience),
      m_drill(drill), m_player(player), m_judge(judge), m_stores(stores), m_clock(std::move(clock)), m_log(log),
      m_road(std::move(road))
{
}

void RoadGateOutcome::setNoteCount(int count)
{
    // An unchanged count emits nothing, so setting 0 on a gate without notes is silent.
    if (m_noteCount == count)
        return;
    m_noteCount = count;
    emit noteCountChanged();
}

void RoadGateOutcome::reportGateResult()
{
    if (m_game.attempts().empty() || !m_onGateResult)
        return;
    const RoadGame::Attempt &last = m_game.attempts().back();
    // The two flags are independent: an unrevealed pass with tries at 1 gives true and false, a
    // revealed pass with tries at 0 gives false and true.
    m_onGateResult(QString::fromStdString(last.word), last.passed && !last.revealed, last.passed && last.tries == 0);
}

// ---- Nothing heard and notes

void RoadGateOutcome::nothingHeard(const Task &task)
{
    m_road.stopListening();
    RoadLog::line(
        RoadSessionLines::nothingHeard(m_log.quoted(m_road.word().toStdString()), m_turn.trigger().noise));
    showNote(task, m_judge.text(RoadTexts::nothingHeard));
}

void RoadGateOutcome::showNote(const Task &task, const QString &note)
{
    // Counted before the wait, so the comparison after it includes this note. With a limit of 2,
    // the first note arms the gate again (1 < 2) and the second goes to the decision.
    setNoteCount(m_noteCount + 1);
    m_game.setNote(note.toStdString());
    if (m_game.phase() != RoadPhase::note)
        m_game.setPhase(RoadPhase::note);
    m_flows.wait(task, Rules::kNoteSeconds, [this, task] {
        if (m_noteCount < Rules::kNotesBeforeDecision) {
            m_road.rearm(task, m_road.autoListen()); // without the reference again
            return;
        }
        // Nothing is scheduled after the decision, so this flow ends here.
        m_game.decide();
        m_ambience.duck(Rules::kDecisionAmbience);
    });
}

// ---- Opened, blocked, soft pass

void RoadGateOutcome::opened(const Task &task)
{
    m_sounds.play(GameSoundEffect::of(GameSoundEffect::Kind::open));
    m_road.haptic(Haptics::Notification::success);
    m_ambience.duck(Rules::kOpenAmbience);
    // The next gate must start with no notes, or a single note there could already lead to the
    // decision.
    setNoteCount(0);
    m_turn.forgiveRestarts();
    reportGateResult();
    const auto &modes = m_game.level().modes;
    // A negative index becomes 0 instead of wrapping round to a huge unsigned value; an index past
    // the end is caught by the comparison with modes.size().
    const std::size_t index = std::size_t(std::max(0, m_game.index()));
    // No attempt, a revealed answer or an index without a mode makes this false, and the road
    // drives on without playing the word.
    const bool fromSign = !m_game.attempts().empty() && !m_game.attempts().back().revealed && index < modes.size() &&
                          modes[index] != RoadGateMode::repeatAfter;
    if (!fromSign) {
        m_flows.wait(task, Rules::kOpenPause, [this, task] { m_road.driveOn(task); });
        return;
    }
    // Produced from the sign alone: the learner hears the word once it is through.
    m_flows.wait(task, Rules::kBeforeAnswerVoice, [this, task] {
        // The drive is scheduled from the player's callback, so the pause after the voice is
        // counted from there whatever the length of the word.
        m_player.play(task, m_road.word(), [this, task](double) {
            m_flows.wait(task, Rules::kAfterAnswerVoice, [this, task] { m_road.driveOn(task); });
        });
    });
}

void RoadGateOutcome::blocked(const Task &task)
{
    m_sounds.play(GameSoundEffect::of(GameSoundEffect::Kind::blocked));
    m_road.haptic(Haptics::Notification::warning);
    m_ambience.duck(Rules::kBlockedAmbience);
    m_flows.wait(task, Rules::kBlockedPause, [this, task] {
        // Checked before the reveal and the drill, so a gate that has used up its tries gets
        // neither.
        if (m_game.tries() >= Rules::kSoftPassTries) {
            softPass(task);
            return;
        }
        // A gate to repeat has already played its word, so the reveal concerns the other modes. It
        // comes before the choice below and thus holds for the drill and for the gate shown again.
        if (m_game.currentMode() != RoadGateMode::repeatAfter)
            m_game.setRevealed(true);
        if (const auto range = m_game.syllableToDrill())
            m_drill.start(task, *range);
        else
            m_road.presentGate(task);
    });
}

void RoadGateOutcome::softPass(const Task &task)
{
    // One copy of the word serves both the word list and the log line after the game has changed.
    const QString word = m_road.word();
    m_game.softPass(m_clock->now());
    reportGateResult();
    if (m_stores.wordList)
        m_stores.wordList->add(word.toStdString(), std::string("review"));
    m_sounds.play(GameSoundEffect::of(GameSoundEffect::Kind::heart));
    RoadLog::line(RoadSessionLines::softPass(m_log.quoted(word.toStdString()), m_game.tries()));
    m_flows.wait(task, Rules::kSoftPassPause, [this, task] { m_road.driveOn(task); });
}

// ---- Skip and the dropped drill take

void RoadGateOutcome::skip(const Task &task)
{
    m_road.stopListening();
    // The game goes first: the report below reads its last attempt, and the log line reads the
    // hearts as the skip leaves them.
    m_game.skip(m_clock->now());
    reportGateResult();
    m_ambience.duck(Rules::kSkipAmbience);
    const QString word = m_road.word();
    // The word list is optional; without it the word is not stored and the skip goes on as usual.
    if (m_stores.wordList)
        m_stores.wordList->add(word.toStdString(), std::string("road"));
    m_sounds.play(GameSoundEffect::of(GameSoundEffect::Kind::heart));
    setNoteCount(0);
    RoadLog::line(RoadSessionLines::skip(m_log.quoted(word.toStdString()), m_game.hearts()));
    m_flows.wait(task, Rules::kSkipPause, [this, task] { m_road.driveOn(task); });
}

void RoadGateOutcome::dropTake(const Task &task)
{
    m_road.stopListening();
    // The note count stays as it is and no gate result is reported, so a dropped take does not
    // bring the decision closer.
    m_flows.wait(task, Rules::kDropTakePause, [this, task] { m_road.presentGate(task); });
}

} // namespace quendal
