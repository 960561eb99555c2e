/*
 * Runs a speaking task from the spoken prompt to the engine's answer. listen() has the audio say
 * the prompt and check the speech, heard() turns the outcome into an answer, and the settle hook
 * passes that on to the round. A second try leads back to listen() after a pause. Delayed steps
 * look at the engine's phase again before they act, because the round may have moved on while they
 * waited.
 */
#include "app/race/session/RaceSpeakingStation.h"

#include <utility>

#include <QPointer>

#include "app/foundation/log/Log.h"
#include "app/foundation/text/Utf8.h"
#include "core/race/RaceEngineText.h"
#include "core/race/RaceRoster.h"
#include "core/race/RaceRoundTimes.h"

namespace quendal {

namespace Times = RaceRoundTimes;

RaceSpeakingStation::RaceSpeakingStation(const RaceRacers &racers, std::shared_ptr<RaceAudio> audio,
                                         RaceRoundTasks &tasks, Hooks hooks, QObject *parent)
    : QObject(parent), m_racers(racers), m_audio(std::move(audio)), m_tasks(tasks), m_hooks(std::move(hooks))
{
}

bool RaceSpeakingStation::atSpeakingTask(const std::optional<RaceStation> &station) const
{
    return station && station->kind == RaceStationKind::speak
           && m_racers.engine().phase() == RaceEngine::Phase::task();
}

void RaceSpeakingStation::prompt(const RaceStation &station, bool again)
{
    // A repeated prompt only ends the current listening, while a first one resets the microphone.
    if (again)
        m_audio->stopListening();
    else
        m_audio->resetMic();
    listen(station);
}

void RaceSpeakingStation::listen(const RaceStation &station)
{
    const std::optional<Article> article = RaceRoster::leadingArticle(station.prompt);
    std::optional<QString> ipa;
    if (station.word)
        ipa = m_audio->ipa(QString::fromStdString(*station.word));
    // With the prompt "der Hund" and the word "Hund", the whole prompt is said but only "Hund" is
    // checked, with its IPA. Without a word the prompt itself is checked and no IPA is passed.
    const QString checked = QString::fromStdString(station.word.value_or(station.prompt));
    m_audio->stopListening();
    // The outcome can arrive after this object is gone; the guarded pointer is null then and the
    // outcome is dropped.
    QPointer<RaceSpeakingStation> self(this);
    m_audio->sayThenListen(QString::fromStdString(station.prompt), ipa, checked, article,
                           [self](const SpeakOutcome &outcome) {
                               if (self)
                                   self->heard(outcome);
                           });
}

void RaceSpeakingStation::heard(const SpeakOutcome &outcome)
{
    // The station is asked for anew, as the outcome comes later than the prompt. Without a current
    // speaking station it is not counted.
    const auto station = m_hooks.currentStation();
    if (!station || station->kind != RaceStationKind::speak)
        return;
    // An incomplete outcome counts as a wrong answer, just like a flagged one.
    const bool clean = !outcome.incomplete && !outcome.flagged();
    RaceEngine::Answer answer = RaceEngine::Answer::ignored;
    m_hooks.changeEngine([&](RaceEngine &e) { answer = e.answer(clean); });
    Log::info(Log::Area::race, QStringLiteral("speech at station %1 clean=%2 → %3")
                                   .arg(station->number)
                                   .arg(clean ? QStringLiteral("true") : QStringLiteral("false"), fromUtf8(raceAnswerName(answer))));
    if (answer == RaceEngine::Answer::secondTry) {
        // The station is captured by value, since the step runs after this method has returned.
        m_tasks.after(Times::kSecondTry, [this, station] {
            if (m_racers.engine().phase() == RaceEngine::Phase::task())
                listen(*station);
        });
    }
    m_hooks.settle(answer);
}

void RaceSpeakingStation::skip()
{
    const auto station = m_hooks.currentStation();
    if (!atSpeakingTask(station))
        return;
    Log::warn(Log::Area::race,
              QStringLiteral("speech station %1 skipped (check %2)").arg(station->number).arg(rawValue(m_audio->checkState())));
    m_audio->stopListening();
    RaceEngine::Answer answer = RaceEngine::Answer::ignored;
    m_hooks.changeEngine([&answer](RaceEngine &e) {
        answer = e.answer(false);
        // When the first wrong answer grants a second try, that is used up as well, so one skip
        // does not lead back to listening. Both answers fall into one engine change, and settle()
        // gets only the last.
        if (answer == RaceEngine::Answer::secondTry)
            answer = e.answer(false);
    });
    m_hooks.settle(answer);
}

void RaceSpeakingStation::listenAfterReturn()
{
    const auto station = m_hooks.currentStation();
    if (!atSpeakingTask(station))
        return;
    m_tasks.after(Times::kListenAfterReturn, [this, station] {
        if (m_racers.engine().phase() != RaceEngine::Phase::task())
            return;
        const SpeakCheckState state = m_audio->checkState();
        // Listening or assessing is already under way, and listen() would stop it and say the
        // prompt again.
        if (state == SpeakCheckState::listening || state == SpeakCheckState::assessing)
            return;
        Log::info(Log::Area::race, QStringLiteral("listening again after return"));
        m_audio->warmMic();
        listen(*station);
    });
}

} // namespace quendal
