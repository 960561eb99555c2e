// The answers of a round: judging taps and spoken verdicts, the second try, the decided
// station with its voiced resolution and five-second stop, the passed station and the finish.
#include <QVariantList>

#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/race/session/RaceGame.h"
#include "core/race/RaceEngineText.h"
#include "core/race/RaceRequests.h"
#include "core/race/RaceRoundTimes.h"
#include "core/race/RaceTime.h"

namespace quendal {

namespace Times = RaceRoundTimes;

// Judges a tapped option: the engine compares it with the station's answer, and settle() acts on
// the verdict.
void RaceGame::pick(int option)
{
    const auto station = currentStation();
    // Taps made before the block ends are dropped without costing a try.
    if (!station || now() < m_tapBlockedUntil)
        return;
    // Starts as ignored, so settle() does nothing unless the engine gives a verdict.
    RaceEngine::Answer answer = RaceEngine::Answer::ignored;
    mutateEngine([&](RaceEngine &e) { answer = e.pick(option, station->answer); });
    Log::info(Log::Area::race,
              QStringLiteral("answer %1 at station %2 → %3").arg(option).arg(station->number).arg(QString::fromUtf8(raceAnswerName(answer).data())));
    settle(answer);
}

void RaceGame::settle(RaceEngine::Answer answer)
{
    // A reference into the engine, so the counts sent below already include the mistake just
    // judged.
    const RaceEngine::Racer &me = m_engine.me();
    switch (answer) {
    case RaceEngine::Answer::right:
        resolve(true);
        break;
    // The station stays open for another try, so there is no resolution and no drive; the room
    // only learns the new count.
    case RaceEngine::Answer::secondTry:
        emit haptic(false);
        play(Effect::wrong);
        m_s.scene->setMarks(m_selfID, me.mistakes);
        sendMessage(RaceRequests::mistake(false, me.mistakes, me.crosses));
        break;
    case RaceEngine::Answer::failed:
        // Reported before the resolution begins, so the room doesn't wait for the voice.
        sendMessage(RaceRequests::mistake(true, me.mistakes, me.crosses));
        resolve(false);
        break;
    case RaceEngine::Answer::ignored:
        break;
    }
}

void RaceGame::resolve(bool correct)
{
    const auto station = currentStation();
    if (!station)
        return;
    // The microphone closes before the effect and the resolution are heard.
    m_s.audio->stopListening();
    emit haptic(correct);
    play(correct ? Effect::right : Effect::wrong);
    m_s.scene->setMarks(m_selfID, m_engine.me().mistakes);
    // One task carries the whole chain from here to the passed station, so cancelling it ends
    // whichever wait is running.
    const Task task = addTask();
    wait(task, Times::kBeforeResolution, [this, task, correct, station] {
        // A correctly spoken answer isn't voiced again; a pause takes the place of the resolution.
        if (correct && station->kind == RaceStationKind::speak) {
            wait(task, Times::kSpokenRightPause, [this, task, correct] { afterResolution(task, correct); });
            return;
        }
        voiceResolution(*station, task, [this, task, correct] {
            // The end of playback may be reported after the round was stopped, so the task is
            // checked before the engine is touched.
            if (!task->isCancelled())
                afterResolution(task, correct);
        });
    });
}

// Lets the engine move on first and reads its phase afterwards: a penalty starts the countdown, a
// right answer gets a short pause, and a wrong one without a penalty passes at once.
void RaceGame::afterResolution(const Task &task, bool correct)
{
    mutateEngine([this](RaceEngine &e) { e.proceed(raceClock()); });
    if (m_engine.phase() == RaceEngine::Phase::penalty()) {
        m_s.scene->cross(m_selfID);
        penaltyTick(task, Times::kPenaltySeconds);
        return;
    }
    if (correct) {
        wait(task, Times::kAfterRight, [this] { stationPassed(); });
        return;
    }
    stationPassed();
}

// Calls itself once a second. Started with 3 it shows 3, 2, 1 and 0, so the station passes after
// three waits.
void RaceGame::penaltyTick(const Task &task, int remaining)
{
    setPenaltyRemaining(remaining);
    if (remaining == 0) {
        // The penalty must end before stationPassed() reports the progress and starts the next
        // drive.
        mutateEngine([this](RaceEngine &e) { e.endPenalty(raceClock()); });
        stationPassed();
        return;
    }
    wait(task, 1.0, [this, task, remaining] { penaltyTick(task, remaining - 1); });
}

void RaceGame::reportMissingPack(const QString &level)
{
    ErrorCenter &errors = m_s.errors ? *m_s.errors : ErrorCenter::shared();
    // The key differs by level: level A1 gives voice.A1.
    errors.postHere(AppError(ErrorArea::voice, AppErrorKind::sentenceAudioMissing(level), std::nullopt, true),
                    QStringLiteral("voice.") + level);
}

// Tries the recorded clip first and falls back when there is none or it didn't play. Either way
// done is handed on to run once the resolution is over.
void RaceGame::voiceResolution(const RaceStation &station, const Task &task, Step done)
{
    const QString level = QString::fromStdString(station.level);
    if (!station.resolutionAudio) {
        fallbackResolution(station, task, std::move(done));
        return;
    }
    // Station and task are captured as copies because the callback can outlive this call.
    playClip(QString::fromStdString(*station.resolutionAudio), level, task,
             [this, station, task, done = std::move(done)](bool played) {
                 if (played)
                     done();
                 else
                     fallbackResolution(station, task, done);
             });
}

void RaceGame::fallbackResolution(const RaceStation &station, const Task &task, Step done)
{
    const QString text = QString::fromStdString(station.resolution);
    // Stations built on a word play it with its pronunciation. Gap and true-or-false stations are
    // read by the system voice even when they have a word.
    if (station.word && station.kind != RaceStationKind::gap && station.kind != RaceStationKind::trueFalse) {
        m_s.audio->playWordAndWait(text, m_s.audio->ipa(QString::fromStdString(*station.word)), task, std::move(done));
        return;
    }
    m_s.audio->speak(text);
    const double deadline = raceClock() + Times::kSystemVoiceCap;
    // The speaker is first asked after a short wait; asked right after speak(), a voice that
    // hasn't started yet would look finished.
    wait(task, Times::kSpeakerSettle, [this, task, deadline, done = std::move(done)] { waitForSpeaker(task, deadline, done); });
}

void RaceGame::waitForSpeaker(const Task &task, double deadline, Step done)
{
    // The deadline on the race clock keeps a voice that never reports its end from holding up the
    // round.
    if (!m_s.audio->isSpeaking() || raceClock() >= deadline) {
        // Still speaking here means that the deadline, not the end of the speech, stopped the
        // wait.
        if (m_s.audio->isSpeaking())
            Log::warn(Log::Area::race, QStringLiteral("system voice still speaking after 12 s – going on"));
        done();
        return;
    }
    wait(task, Times::kSpeakerPoll, [this, task, deadline, done = std::move(done)] { waitForSpeaker(task, deadline, done); });
}

void RaceGame::stationPassed()
{
    const RaceEngine::Racer &me = m_engine.me();
    sendMessage(RaceRequests::advance(me.progress, m_engine.isFinished(), me.mistakes, me.crosses));
    checkOvertakes();
    if (m_engine.isFinished())
        finish();
    else
        drive();
}

void RaceGame::finish()
{
    // The place by the local engine's standings, or 1 if it has none for the own racer.
    const int place = m_engine.place(m_selfID).value_or(1);
    const RaceEngine::Racer &me = m_engine.me();
    Log::info(Log::Area::race, QStringLiteral("finished (local place %1) in %2, mistakes %3")
                                   .arg(place)
                                   .arg(QString::fromStdString(raceTime(me.finishTime.value_or(0.0))))
                                   .arg(me.mistakes));
    // One position past the last station is the finish line: 6 with five stations.
    m_s.scene->move(m_selfID, m_engine.stationCount() + 1);
    m_s.scene->highlight(std::nullopt);
    if (!m_online) {
        QVariantList times;
        for (double t : m_engine.stationTimes())
            times.push_back(t);
        const std::string suffix = m_s.languageSuffix.value_or(LearnLanguage::current().suffix().toStdString());
        // Each finished practice round replaces the times under this key, faster or not.
        AppSettings::setValue(QString::fromStdString(ghostKey(m_definition, suffix)), times);
        after(Times::kCelebrationDelay, [this, place] { celebrate(place); });
    } else {
        play(Effect::finish);
    }
    checkRaceEnd();
}

void RaceGame::celebrate(int place)
{
    // Celebrates once a round, whoever calls again.
    if (m_celebrated)
        return;
    setCelebrated(true);
    // Place 1 gets the long fanfare, 2 and 3 the short one. From place 4 on, practice plays the
    // plain finish sound; online finish() has already played it.
    if (place >= 1 && place <= 3) {
        m_s.scene->confetti();
        play(place == 1 ? Effect::fanfare : Effect::fanfareShort);
        emit haptic(true);
    } else if (!m_online) {
        play(Effect::finish);
    }
}

} // namespace quendal
