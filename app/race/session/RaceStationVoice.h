#pragma once
// What a station says aloud apart from the microphone: the word or sentence of its prompt, and
// the voiced resolution after a decided answer — the recorded clip when there is one, else the
// word voice or the system voice, whose end it waits for (at most the cap). A clip missing
// because its level's pack is not loaded is reported once through the error centre.
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>

#include "app/foundation/time/Clock.h"
#include "app/race/session/RaceAudio.h"
#include "app/race/session/RaceRoundTasks.h"
#include "core/race/RaceDefinition.h"

namespace quendal {

class ErrorCenter;

class RaceStationVoice : public QObject {
    Q_OBJECT

public:
    using Task = RaceRoundTasks::Task;
    using Step = RaceRoundTasks::Step;

    // `errors` null: ErrorCenter::shared().
    RaceStationVoice(std::shared_ptr<RaceAudio> audio, std::shared_ptr<const Clock> clock, RaceRoundTasks &tasks,
                     ErrorCenter *errors, QObject *parent = nullptr);

    // The prompt of a station other than a speaking one, on arrival or `again` from the
    // listen button.
    void prompt(const RaceStation &station, bool again);
    // The station's sentence clip, the system voice when it does not play.
    void playSentence(const RaceStation &station);
    // Voices the station's resolution in `task`, then `done` (also when nothing could play).
    void voiceResolution(const RaceStation &station, const Task &task, Step done);

private:
    // Plays a sentence clip; `done(false)` after reporting or logging why it did not play.
    void playClip(const std::optional<QString> &key, const QString &level, const Task &task,
                  std::function<void(bool played)> done);
    void reportMissingPack(const QString &level);
    void fallbackResolution(const RaceStation &station, const Task &task, Step done);
    void waitForSpeaker(const Task &task, Instant deadline, Step done);

    std::shared_ptr<RaceAudio> m_audio;
    std::shared_ptr<const Clock> m_clock;
    RaceRoundTasks &m_tasks;
    ErrorCenter *m_errors;
};

} // namespace quendal
