/*
 * Plays a station's prompt and its resolution, falling back from a recorded clip to the word voice
 * or the system voice. A prompt is started and left to run, while a resolution calls its done step
 * when the sound has ended or the wait for it is given up. Both go through playClip, which turns
 * the audio's later reply into a plain played or not played. The task passed along ties the
 * waiting to the round: a clip reply that arrives after its task was cancelled goes no further, so
 * done is not called then.
 */
#include "app/race/session/RaceStationVoice.h"

#include <utility>

#include <QPointer>

#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/time/FutureReply.h"
#include "core/race/RaceRoundTimes.h"

namespace quendal {

namespace Times = RaceRoundTimes;

namespace {

// Keeps a missing text apart from an empty one.
std::optional<QString> optionalText(const std::optional<std::string> &text)
{
    if (!text)
        return std::nullopt;
    return QString::fromStdString(*text);
}

} // namespace

RaceStationVoice::RaceStationVoice(std::shared_ptr<RaceAudio> audio, std::shared_ptr<const Clock> clock,
                                   RaceRoundTasks &tasks, ErrorCenter *errors, QObject *parent)
    : QObject(parent), m_audio(std::move(audio)), m_clock(std::move(clock)), m_tasks(tasks), m_errors(errors)
{
}

void RaceStationVoice::prompt(const RaceStation &station, bool again)
{
    switch (station.kind) {
    case RaceStationKind::speak:
    case RaceStationKind::translate:
        break;
    case RaceStationKind::article:
    case RaceStationKind::meaning:
    case RaceStationKind::hear:
    case RaceStationKind::form:
        if (station.word)
            m_audio->playWord(QString::fromStdString(*station.word));
        break;
    // What is spoken for a gap is its resolution, so the station stays silent on arrival and
    // sounds only on request.
    case RaceStationKind::gap:
        if (again)
            m_audio->speak(QString::fromStdString(station.resolution));
        break;
    case RaceStationKind::trueFalse:
    case RaceStationKind::compare:
        playSentence(station);
        break;
    }
}

void RaceStationVoice::playSentence(const RaceStation &station)
{
    const QString prompt = QString::fromStdString(station.prompt);
    // The prompt gets a task of its own, as no later step waits for it.
    playClip(optionalText(station.audio), QString::fromStdString(station.level), m_tasks.add(),
             [this, prompt](bool played) {
                 if (!played)
                     m_audio->speak(prompt);
             });
}

void RaceStationVoice::playClip(const std::optional<QString> &key, const QString &level, const Task &task,
                                std::function<void(bool played)> done)
{
    // The task waits for no timer here: the pending outcome keeps it.
    QPointer<RaceStationVoice> self(this);
    // The reply comes later, so the lambda owns copies of the task, the level and the done step,
    // and checks that this object still exists before using it.
    onFutureResult(m_audio->playSentence(key, level), this,
                   [self, task, level, done = std::move(done)](const SentencePlayOutcome &outcome) {
                       if (!self || task->isCancelled())
                           return;
                       switch (outcome.kind) {
                       case SentencePlayOutcome::Case::played:
                           done(true);
                           return;
                       case SentencePlayOutcome::Case::noClip:
                           // A clip missing from a loaded pack is no error: nothing is reported
                           // and the fallback speaks.
                           if (!outcome.packLoaded)
                               self->reportMissingPack(level);
                           break;
                       case SentencePlayOutcome::Case::playFailed:
                           Log::warn(Log::Area::voice, QStringLiteral("sentence ") + level
                                                           + QStringLiteral(" not playable (") + outcome.reason
                                                           + QStringLiteral(") → fallback"));
                           break;
                       }
                       done(false);
                   });
}

void RaceStationVoice::reportMissingPack(const QString &level)
{
    ErrorCenter &errors = m_errors ? *m_errors : ErrorCenter::shared();
    errors.postHere(AppError(ErrorArea::voice, AppErrorKind::sentenceAudioMissing(level), std::nullopt, true),
                    QStringLiteral("voice.") + level);
}

// Tries the recorded clip first and uses the fallback when the station names none or it does not
// play. The lambda copies the station, since the caller's reference need not outlive this call.
void RaceStationVoice::voiceResolution(const RaceStation &station, const Task &task, Step done)
{
    const QString level = QString::fromStdString(station.level);
    if (!station.resolutionAudio) {
        fallbackResolution(station, task, std::move(done));
        return;
    }
    playClip(QString::fromStdString(*station.resolutionAudio), level, task,
             [this, station, task, done = std::move(done)](bool played) {
                 if (played)
                     done();
                 else
                     fallbackResolution(station, task, done);
             });
}

void RaceStationVoice::fallbackResolution(const RaceStation &station, const Task &task, Step done)
{
    const QString text = QString::fromStdString(station.resolution);
    // Stations with a word use the word voice, which takes over the task and the done step. Gap
    // and true-or-false stations go to the system voice even if they have a word.
    if (station.word && station.kind != RaceStationKind::gap && station.kind != RaceStationKind::trueFalse) {
        m_audio->playWordAndWait(text, m_audio->ipa(QString::fromStdString(*station.word)), task, std::move(done));
        return;
    }
    m_audio->speak(text);
    // Fixed once, before the first wait, so the settling time counts towards the cap and polling
    // cannot extend it.
    const Instant deadline = m_clock->now().plusSeconds(Times::kSystemVoiceCap);
    m_tasks.wait(task, Times::kSpeakerSettle,
                 [this, task, deadline, done = std::move(done)] { waitForSpeaker(task, deadline, done); });
}

// Polls until the voice is silent or the deadline is reached, then calls done. At the deadline the
// speech is not stopped, only no longer waited for. The first poll comes after a settling time,
// because one made before the voice had started would find silence and go on too early.
void RaceStationVoice::waitForSpeaker(const Task &task, Instant deadline, Step done)
{
    if (!m_audio->isSpeaking() || m_clock->now() >= deadline) {
        if (m_audio->isSpeaking())
            Log::warn(Log::Area::race, QStringLiteral("system voice still speaking after 12 s – going on"));
        done();
        return;
    }
    m_tasks.wait(task, Times::kSpeakerPoll,
                 [this, task, deadline, done = std::move(done)] { waitForSpeaker(task, deadline, done); });
}

} // namespace quendal
