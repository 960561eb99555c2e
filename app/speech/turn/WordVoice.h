#pragma once
// Plays one word (or a short text) for the learner: its recording from the package's reference
// library, or the system voice when there is none or it does not play. Each screen or lesson
// microphone session owns one, with a speaker of its own. UI thread only.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "app/foundation/values/Required.h"
#include "app/speech/turn/LessonTask.h"

namespace quendal {

class ReferenceLibrary;
class SpeechSettings;

class WordVoice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen or lesson microphone makes its own word voice.")
    Q_PROPERTY(quendal::ReferenceSpeaker *speaker READ speakerObject CONSTANT)

public:
    // playAndWait: the first look after starting, the poll while the word sounds, the cap on
    // that poll and the pause after it.
    static constexpr std::chrono::milliseconds kSettle{120};
    static constexpr std::chrono::milliseconds kPoll{30};
    static constexpr std::chrono::milliseconds kCap{6000};
    static constexpr std::chrono::milliseconds kTail{250};

    struct Services {
        // The installed system voices.
        Required<VoiceCatalog> voices;
        // Empty: the process-wide ones.
        std::shared_ptr<const Clock> clock;
        std::shared_ptr<Scheduler> scheduler;
    };

    // `speech` gives the playback speed of every word; it must outlive the voice.
    WordVoice(Services services, SpeechSettings &speech, QObject *parent = nullptr);
    ~WordVoice() override;

    ReferenceSpeaker &speaker() const { return *m_speaker; }

    // Stops what this voice or the library plays and starts the word: its recording from the
    // library (none: no package) at the "playbackRate", else the system voice with the IPA.
    // `micLive`: a microphone records now, so neither player may set up the audio session.
    void play(const QString &word, ReferenceLibrary *library, const std::optional<QString> &ipa, bool micLive);
    // play(), then calls `done` once the word has stopped sounding (looked at every 0.03 s from
    // 0.12 s on, for at most 6 s of the monotonic clock) and 0.25 s more. `task` is the caller's
    // job (none: a wait of its own); cancelling it makes the wait call `done` at once.
    void playAndWait(const QString &word, ReferenceLibrary *library, const std::optional<QString> &ipa, bool micLive,
                     std::shared_ptr<LessonTask> task, std::function<void()> done);

    // Silences the library: stops its player, clears its playing flag and stops its ticker.
    static void silence(ReferenceLibrary &library);

private:
    ReferenceSpeaker *speakerObject() const { return m_speaker; }
    bool isSounding(const ReferenceLibrary *library) const;
    void poll(ReferenceLibrary *library, std::chrono::nanoseconds deadline, std::shared_ptr<LessonTask> task,
              std::function<void()> done);

    SpeechSettings &m_speech;
    std::shared_ptr<const Clock> m_clock;
    std::shared_ptr<Scheduler> m_scheduler;
    ReferenceSpeaker *m_speaker;
};

} // namespace quendal
