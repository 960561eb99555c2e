#include "app/speech/turn/WordVoice.h"

#include <utility>

#include <QPointer>

#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/time/AppTime.h"
#include "app/speech/SpeechSettings.h"
#include "app/package/IdleTimeout.h"

namespace quendal {

WordVoice::WordVoice(Services services, SpeechSettings &speech, QObject *parent)
    : QObject(parent),
      m_speech(speech),
      // The process-wide ones live for the whole process: held without ownership.
      m_clock(services.clock ? std::move(services.clock)
                             : AppTime::sharedClock()),
      m_scheduler(schedulerOrDefault(std::move(services.scheduler))),
      m_speaker(new ReferenceSpeaker(std::move(services.voices), this))
{
}

WordVoice::~WordVoice() = default;

void WordVoice::silence(ReferenceLibrary &library)
{
    library.graph().stop();
    library.setIsPlaying(false);
    library.stopTicker();
}

void WordVoice::play(const QString &word, ReferenceLibrary *library, const std::optional<QString> &ipa, bool micLive)
{
    m_speaker->stop();
    // While a microphone records, the recorder owns the audio session.
    if (library) {
        silence(*library);
        library->setManagesSession(!micLive);
    }
    m_speaker->setManagesSession(!micLive);
    const float rate = static_cast<float>(m_speech.playbackRate());

    const std::string key = word.toStdString();
    if (library && (library->voice(key) || library->clip(key))) {
        if (library->play(key, std::nullopt, rate))
            return;
        Log::error(Log::Area::voice, QStringLiteral("recording of ") + Log::quote(word) +
                                         QStringLiteral(" not playable: decode or playback failed → system voice"));
    } else {
        const qsizetype voices = library ? qsizetype(library->voices().size()) : 0;
        Log::warn(Log::Area::voice, QStringLiteral("no recording for ") + Log::quote(word) +
                                        QStringLiteral(" (voices %1) → system voice").arg(voices));
    }
    m_speaker->speak(word, ipa, rate);
}

bool WordVoice::isSounding(const ReferenceLibrary *library) const
{
    return (library && library->isPlaying()) || m_speaker->isSpeaking();
}

void WordVoice::playAndWait(const QString &word, ReferenceLibrary *library, const std::optional<QString> &ipa,
                            bool micLive, std::shared_ptr<LessonTask> task, std::function<void()> done)
{
    play(word, library, ipa, micLive);
    if (!task)
        task = LessonTask::make();
    QPointer<WordVoice> self(this);
    QPointer<ReferenceLibrary> heldLibrary(library);
    // Continuations hold their task weakly: it holds them while it sleeps.
    LessonTask::sleep(task, *m_scheduler, kSettle, [self, heldLibrary, weak = std::weak_ptr(task), done = std::move(done)]() mutable {
        const auto task = weak.lock();
        if (!self || !task) {
            done();
            return;
        }
        // The cap runs on the monotonic clock: a change of the wall clock neither cuts it short
        // nor stretches it.
        const auto deadline = self->m_clock->monotonic() + kCap;
        self->poll(heldLibrary.data(), deadline, std::move(task), std::move(done));
    });
}

void WordVoice::poll(ReferenceLibrary *library, std::chrono::nanoseconds deadline, std::shared_ptr<LessonTask> task,
                     std::function<void()> done)
{
    if (isSounding(library) && m_clock->monotonic() < deadline && !task->isCancelled()) {
        QPointer<WordVoice> self(this);
        QPointer<ReferenceLibrary> heldLibrary(library);
        LessonTask::sleep(task, *m_scheduler, kPoll,
                          [self, heldLibrary, deadline, weak = std::weak_ptr(task), done = std::move(done)]() mutable {
                              if (const auto task = weak.lock(); self && task)
                                  self->poll(heldLibrary.data(), deadline, task, std::move(done));
                              else
                                  done();
                          });
        return;
    }
    LessonTask::sleep(task, *m_scheduler, kTail, std::move(done));
}

} // namespace quendal
