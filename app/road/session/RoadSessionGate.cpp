// The gate cycle: driving, announcing, the reference voice, arming, hold-to-talk, hear again
// and skip, and the way a paused road goes on.
#include <cmath>

#include <QPointer>

#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/speech/turn/WordVoice.h"
#include "app/road/session/RoadSession.h"
#include "core/road/RoadSessionLines.h"
#include "core/road/Zone.h"

namespace quendal {

namespace Rules = RoadSessionRules;

void RoadSession::duck(Rules::Ambience ambience)
{
    m_sounds->setAmbienceLevel(ambience.level);
    m_sounds->fadeAmbience(ambience.fade);
}

void RoadSession::startAmbience()
{
    // The drive level is set after the zone's ambience starts, replacing the level that the last
    // gate's announcing, arming or skip left behind.
    m_sounds->playAmbience(QStringLiteral("amb-") + QString::fromUtf8(rawValue(roadZone(m_game->level()))));
    duck(Rules::kDriveAmbience);
    m_sounds->play(GameSoundEffect::of(GameSoundEffect::Kind::go));
}

// ---- Driving

void RoadSession::drive(const Task &task, Step done)
{
    const long target = std::lround(m_game->driveTo());
    const auto &words = m_game->level().words;
    // The drive past the last word has no gate voice to fetch: with ten words, target 10 fails
    // this range test.
    if (target >= 0 && std::size_t(target) < words.size())
        m_references->prefetchVoice(QString::fromStdString(words[std::size_t(target)]));
    const double startedAt = monotonicSeconds();
    m_mic->ensureRecording(false, [this, task, startedAt, done = std::move(done)] {
        const Step arrive = [this, task, done] {
            m_game->arrive(now());
            // Reaching the end of the road shows in the phase only after arrive(). `done` may be
            // empty, as continueAfterPause() passes {}, hence the tests before calling it.
            if (m_game->phase() == RoadPhase::finished) {
                finishRoad();
                if (done)
                    done();
                return;
            }
            presentGate(task, done);
        };
        // The recorder's start counts towards the drive.
        const double remaining = m_game->currentDriveDuration() - (monotonicSeconds() - startedAt);
        // For a drive of 2.0 s and a recorder start of 0.5 s, 1.5 s are left to wait; a start of
        // 2.5 s gives -0.5 and arrives at once. That direct call checks the flow itself, since it
        // may have been cancelled while the recorder started.
        if (remaining > 0)
            wait(task, remaining, arrive);
        else if (!task->isCancelled())
            arrive();
    });
}

void RoadSession::driveOn(const Task &task, Step done)
{
    // The game must be on the new drive first: drive() reads its target and duration from there.
    m_game->beginDrive(now(), std::nullopt, m_game->index(), m_game->index() + 1);
    startAmbience();
    drive(task, std::move(done));
}

void RoadSession::continueAfterPause(const Task &task, std::optional<RoadPhase> from)
{
    takeOverSessionFromLibrary();
    switch (Rules::resumeStep(from)) {
    case Rules::ResumeStep::resumeDrive:
        // Takes up the interrupted drive, where driveOn() would begin one to the next index.
        m_game->resumeDrive(now());
        startAmbience();
        drive(task, {});
        return;
    case Rules::ResumeStep::driveOn:
        driveOn(task, {});
        return;
    case Rules::ResumeStep::showDecision:
        m_game->decide();
        duck(Rules::kDecisionAmbience);
        return;
    case Rules::ResumeStep::presentGate:
        presentGate(task, {});
        return;
    }
}

// ---- At the gate

void RoadSession::presentGate()
{
    const Task task = newFlow();
    presentGate(task, {});
}

void RoadSession::presentGate(const Task &task, Step done)
{
    // The whole word again: whatever drill take was armed is over.
    setDrillActive(false);
    m_game->announce();
    duck(Rules::kAnnounceAmbience);
    m_mic->ensureRecording(false, [this, task, done = std::move(done)] {
        if (task->isCancelled())
            return;
        // replay() takes the recorder's chunk callback off, so it is put back here before the gate
        // can be armed.
        installChunkCallback();
        const RoadGateMode mode = m_game->currentMode();
        if (mode != RoadGateMode::repeatAfter) {
            wait(task, Rules::kRecallArmDelay, [this, mode, done] {
                // The phase can change during the delay; only a gate still announcing is armed,
                // while `done` runs either way.
                if (m_game->phase() == RoadPhase::announcing) {
                    arm(m_autoListen);
                    logLine(RoadSessionLines::armedFor(mode, quoted(m_game->expectedAnswer())));
                }
                if (done)
                    done();
            });
            return;
        }
        playReference(task, [this, task, done](double endedAt) {
            if (task->isCancelled())
                return;
            if (m_game->phase() == RoadPhase::announcing) {
                arm(m_autoListen);
                logLine(RoadSessionLines::armedAfterReference((monotonicSeconds() - endedAt) * 1000.0));
            }
            if (done)
                done();
        });
    });
}

void RoadSession::installChunkCallback() { m_turn->hearRecorder(); }

void RoadSession::playReference(const Task &task, RoadReferencePlayer::Played done)
{
    m_player->play(task, currentWord(), std::move(done));
}

// With `listen` the turn starts hearing at once and heard() gets the take; without it the gate
// stays armed until holdBegan().
void RoadSession::arm(bool listen)
{
    duck(Rules::kArmAmbience);
    // Whatever the turn still heard belongs to the take before.
    m_turn->stop();
    if (listen) {
        m_game->listen();
        m_sounds->play(GameSoundEffect::of(GameSoundEffect::Kind::turn));
        listenForTake();
    } else {
        m_game->setPhase(RoadPhase::armed);
        m_turn->waitForPress();
    }
}

// ---- Hold-to-talk

void RoadSession::holdBegan()
{
    // A press counts only at an armed gate with the recorder running; a second press during a hold
    // is dropped, so it cannot restart the span.
    if (m_game->phase() != RoadPhase::armed || !m_mic->recording() || m_holding)
        return;
    setHolding(true);
    m_game->listen();
    // The turn holds the span from 0.2 s before the press.
    m_turn->beginHold(speechModels());
}

void RoadSession::holdEnded()
{
    // The release of a press that holdBegan() refused, or of a hold that stopListening() already
    // ended, does nothing.
    if (!m_holding)
        return;
    setHolding(false);
    if (m_game->phase() != RoadPhase::listening) {
        m_turn->stop();
        return;
    }
    // A turn still busy with an earlier take armed no hold: as a hold too short.
    if (m_turn->state() != SpeakingTurn::State::listening) {
        m_game->setPhase(RoadPhase::armed);
        m_turn->waitForPress();
        return;
    }
    const Task task = newFlow();
    // Word, answer, article and start time are fixed here, before the turn works on the take; its
    // answer comes back through takeAnswer() to takeJudged().
    const std::shared_ptr<Take> take = m_judge->gateTake(currentWord());
    m_turn->endHold(take->word, take->article, speechModels(), takeAnswer(task, take));
}

// ---- Hear again, skip

void RoadSession::hearAgain()
{
    if (!Rules::canHearAgain(m_game->phase()))
        return;
    const Task task = newFlow();
    replay(task);
}

void RoadSession::replay(const Task &task)
{
    recorder().setOnChunk({});
    if (library())
        WordVoice::silence(*library());
    m_speaker->stop();
    // The other modes ask for the word without playing it first, so hearing again marks the gate
    // as revealed.
    if (m_game->currentMode() != RoadGateMode::repeatAfter)
        m_game->setRevealed(true);
    presentGate(task, {});
}

void RoadSession::skip()
{
    const Task task = newFlow();
    skip(task);
}

void RoadSession::skip(const Task &task)
{
    // Listening ends before the game skips, so no take is still being heard for the gate left
    // behind. The report follows the skip because it reads the game's last attempt.
    stopListening();
    m_game->skip(now());
    reportGateResult();
    duck(Rules::kSkipAmbience);
    const QString word = currentWord();
    if (m_stores.wordList)
        m_stores.wordList->add(word.toStdString(), std::string("road"));
    m_sounds->play(GameSoundEffect::of(GameSoundEffect::Kind::heart));
    setNoteCount(0);
    logLine(RoadSessionLines::skip(quoted(word.toStdString()), m_game->hearts()));
    wait(task, Rules::kSkipPause, [this, task] { driveOn(task, {}); });
}

void RoadSession::stopListening()
{
    setDrillActive(false);
    setHolding(false);
    m_turn->stop();
    m_mic->quiet();
}

void RoadSession::reportGateResult()
{
    if (m_game->attempts().empty() || !m_onGateResult)
        return;
    const RoadGame::Attempt &last = m_game->attempts().back();
    // The flags are a pass without a reveal and a pass at zero tries: passed unrevealed after two
    // tries gives true, false; passed at once but revealed gives false, true; not passed gives
    // false, false.
    m_onGateResult(QString::fromStdString(last.word), last.passed && !last.revealed, last.passed && last.tries == 0);
}

} // namespace quendal
