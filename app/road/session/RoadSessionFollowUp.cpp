// What follows a take: nothing heard, notes and the decision after the second one, the opened
// and the blocked gate, the soft pass after the third failed try, and the syllable drill with
// its own takes. Every step after a wait does nothing once its flow was cancelled.
#include <QPointer>

#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/road/model/RoadPhones.h"
#include "app/road/session/RoadSession.h"
#include "app/speech/DrillRules.h"
#include "app/speech/SpeechModels.h"
#include "core/road/RoadSessionLines.h"

namespace quendal {

namespace Rules = RoadSessionRules;

namespace {
GameSoundEffect effect(GameSoundEffect::Kind kind) { return GameSoundEffect::of(kind); }
} // namespace

// Opens the same gate for another take without announcing it or playing the reference. Recording
// may become ready only later, hence the test of the task inside the callback.
void RoadSession::rearm(const Task &task, bool listen)
{
    m_mic->ensureRecording(false, [this, task, listen] {
        if (task->isCancelled())
            return;
        // stopListening() took the chunk callback away with the last take, so it is installed
        // again before arming.
        installChunkCallback();
        arm(listen);
    });
}

// ---- Nothing heard and notes

void RoadSession::nothingHeard(const Task &task)
{
    stopListening();
    logLine(RoadSessionLines::nothingHeard(quoted(currentWord().toStdString()), m_turn->trigger().noise));
    showNote(task, m_judge->text(RoadTexts::nothingHeard));
}

void RoadSession::showNote(const Task &task, const QString &note)
{
    // Counted before the wait, so the test below includes this note. If the limit is two, the
    // first note makes the count 1 and rearms, while the second makes it 2 and leads to the
    // decision.
    setNoteCount(m_noteCount + 1);
    m_game->setNote(note.toStdString());
    if (m_game->phase() != RoadPhase::note)
        m_game->setPhase(RoadPhase::note);
    wait(task, Rules::kNoteSeconds, [this, task] {
        if (m_noteCount < Rules::kNotesBeforeDecision) {
            rearm(task, m_autoListen); // without the reference again
            return;
        }
        m_game->decide();
        duck(Rules::kDecisionAmbience);
    });
}

// ---- Opened, blocked, soft pass

void RoadSession::gateOpened(const Task &task)
{
    m_sounds->play(effect(GameSoundEffect::Kind::open));
    m_s.haptic(Haptics::Notification::success);
    duck(Rules::kOpenAmbience);
    // The opened gate clears what was counted against it: the notes here and the microphone
    // restarts below, so the next gate starts with none of either.
    setNoteCount(0);
    m_turn->forgiveRestarts();
    // Reported before any wait or drive, while the game still stands at this gate.
    reportGateResult();
    const auto &modes = m_game->level().modes;
    const std::size_t index = std::size_t(std::max(0, m_game->index()));
    // True only if the last attempt was made without the word revealed and the gate's mode is
    // known and is not repeatAfter. An index of 3 with three modes fails the bound, is treated as
    // not from the sign, and drives on after the plain pause.
    const bool fromSign = !m_game->attempts().empty() && !m_game->attempts().back().revealed && index < modes.size() &&
                          modes[index] != RoadGateMode::repeatAfter;
    if (!fromSign) {
        wait(task, Rules::kOpenPause, [this, task] { driveOn(task, {}); });
        return;
    }
    // Produced from the sign alone: the learner hears the word once it is through.
    wait(task, Rules::kBeforeAnswerVoice, [this, task] {
        // Driving on hangs on the end of the playback, not on a fixed time; the number passed to
        // the callback is not used.
        playReference(task, [this, task](double) {
            wait(task, Rules::kAfterAnswerVoice, [this, task] { driveOn(task, {}); });
        });
    });
}

void RoadSession::gateBlocked(const Task &task)
{
    m_sounds->play(effect(GameSoundEffect::Kind::blocked));
    m_s.haptic(Haptics::Notification::warning);
    duck(Rules::kBlockedAmbience);
    wait(task, Rules::kBlockedPause, [this, task] {
        // Tested first, so the try that reaches the limit goes straight to the soft pass, with
        // neither a reveal nor a drill.
        if (m_game->tries() >= Rules::kSoftPassTries) {
            softPass(task);
            return;
        }
        if (m_game->currentMode() != RoadGateMode::repeatAfter)
            m_game->setRevealed(true);
        // The weak syllable is drilled if the game names one; otherwise the whole gate is
        // presented again. Both go on under the same task, so one cancellation ends either.
        if (const auto range = m_game->syllableToDrill())
            startDrill(task, *range);
        else
            presentGate(task, {});
    });
}

void RoadSession::softPass(const Task &task)
{
    // Copied before the game changes state, so the word list and the log line below name the gate
    // that was given up.
    const QString word = currentWord();
    m_game->softPass(now());
    reportGateResult();
    if (m_stores.wordList)
        m_stores.wordList->add(word.toStdString(), std::string("review"));
    m_sounds->play(effect(GameSoundEffect::Kind::heart));
    logLine(RoadSessionLines::softPass(quoted(word.toStdString()), m_game->tries()));
    wait(task, Rules::kSoftPassPause, [this, task] { driveOn(task, {}); });
}

// ---- The syllable drill

void RoadSession::startDrill(const Task &task, IndexRange range)
{
    // The game enters the drill before the syllable is played, because the step after the playback
    // goes on only in the drill phase. That second test stops a late playback from arming a drill
    // the game has already left.
    m_game->startDrill(range);
    const Step afterSyllable = [this, task] {
        if (task->isCancelled() || m_game->phase() != RoadPhase::drill)
            return;
        wait(task, Rules::kDrillArmDelay, [this, task] { armDrill(task); });
    };
    m_player->playSyllable(task, currentWord(), range, m_game->lastPhones().size(), afterSyllable);
}

void RoadSession::armDrill(const Task &task)
{
    const Step armed = [this, task] {
        if (task->isCancelled())
            return;
        installChunkCallback();
        setDrillActive(true);
        arm(true); // a drill take is always heard hands-free
    };
    // A running recorder arms at once. Otherwise the same step waits for the recording, and its
    // test of the task covers a cancellation in between.
    if (m_mic->recording())
        armed();
    else
        m_mic->ensureRecording(false, armed);
}

void RoadSession::finishDrillTake(const Task &task, Samples samples)
{
    // The judgement of a drill take is no silent microphone: the turn watches no more.
    stopListening();
    // Without a range or a ready check the take cannot be judged, so the gate is presented again
    // and no drill attempt is recorded.
    const std::optional<IndexRange> range = m_game->drillRange();
    if (!range || !checkReady()) {
        presentGate(task, {});
        return;
    }
    const std::vector<PhoneResult> last = m_game->lastPhones();
    std::vector<std::string> classes;
    // The upper end is exclusive and the list's size is a second bound: a range from 2 to 5 over
    // four phones yields the classes of phones 2 and 3.
    for (std::size_t i = range->lower; i < range->upper && i < last.size(); ++i)
        classes.push_back(last[i].phoneClass);
    // The turn's run: a failed one is tried once more on the model reloaded for the processor alone.
    QPointer<RoadSession> self(this);
    // The result arrives later, so the callback first checks that the session still exists and
    // then that the flow still runs. The range and the classes are copied in, and the judgement
    // uses what was asked for even if the game has moved on.
    m_turn->assessPhones(std::move(samples), classes, speechModels(),
                         [self, task, range, classes](std::optional<std::vector<PhoneResult>> result) {
                             if (self && !task->isCancelled())
                                 self->judgeDrillTake(task, *range, classes, std::move(result));
                         });
}

// A missing result counts as not passed, yet records no attempt, so drillTries() is not raised by
// a failed model run.
void RoadSession::judgeDrillTake(const Task &task, IndexRange range, const std::vector<std::string> &classes,
                                 std::optional<std::vector<PhoneResult>> result)
{
    bool passed = false;
    if (result) {
        const std::size_t phones = m_game->lastPhones().size();
        const auto &spans = m_references->spanCache();
        const auto kept = spans.find(currentWord());
        // The range counts phones of the learner's last take, so it fits the reference only if
        // both have the same number. With six phones each and a range from 2 to 4, reference
        // phones 2 and 3 are compared with a result of two; a result of another length stays
        // unadjusted.
        if (kept != spans.end() && kept->second.size() == phones && range.upper <= phones) {
            const std::vector<PhoneResult> reference(kept->second.begin() + std::ptrdiff_t(range.lower),
                                                     kept->second.begin() + std::ptrdiff_t(range.upper));
            if (reference.size() == result->size())
                result = DrillRules::adjustedByReference(*result, reference);
        }
        passed = m_game->recordDrillAttempt(*result);
    }
    std::optional<std::vector<TakePhone>> logged;
    if (result)
        logged = takePhones(*result);
    logLine(RoadSessionLines::drill(quoted(currentWord().toStdString()), classes, passed, logged));
    // A pass returns to the whole gate, as does using up the attempts, though without the sound
    // and haptic. Otherwise the same range is played and armed again.
    if (passed) {
        m_sounds->play(effect(GameSoundEffect::Kind::open));
        m_s.haptic(Haptics::Notification::success);
        wait(task, Rules::kDrillPassedPause, [this, task] { presentGate(task, {}); });
    } else if (m_game->drillTries() >= Rules::kDrillAttempts) {
        wait(task, Rules::kDrillBackPause, [this, task] { presentGate(task, {}); });
    } else {
        m_sounds->play(effect(GameSoundEffect::Kind::blocked));
        wait(task, Rules::kDrillAgainPause, [this, task, range] { startDrill(task, range); });
    }
}

// Ends a take without judging it: no attempt, note or result is recorded here, and after a pause
// the same gate is presented again.
void RoadSession::dropTake(const Task &task)
{
    stopListening();
    wait(task, Rules::kDropTakePause, [this, task] { presentGate(task, {}); });
}

} // namespace quendal
