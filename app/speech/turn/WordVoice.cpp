/*
 * Plays a word from its recording when the library holds one that starts, and otherwise through
 * the system voice. The waiting variant starts the same playback and then runs as a chain of
 * sleeps on the scheduler: a settling pause, repeated looks while something sounds, and a closing
 * pause before the callback. The chain keeps only guarded pointers to the voice and the library,
 * so either may be destroyed while a wait is pending.
 */
#include "app/speech/turn/WordVoice.h"

#include <algorithm>
#include <utility>

#include <QPointer>

#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/time/AppTime.h"
#include "app/speech/SpeechSettings.h"
#include "app/package/IdleTimeout.h"
#include "core/vocabulary/Levels.h"

namespace quendal {
namespace {

// A key counts as recorded when the library has either a voice or a clip for it.
bool hasRecording(const ReferenceLibrary &library, const std::string &key) { return library.voice(key) || library.clip(key); }

// The key the library holds the text's recording under: the text itself, or for a noun with its
// article ("die Gehaltserhöhung") the noun, which the package records without one.
std::optional<std::string> recordingKey(const ReferenceLibrary &library, const QString &text)
{
    const std::string whole = text.toStdString();
    if (hasRecording(library, whole))
        return whole;
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    // A single word has no blank left after trimming, so indexOf gives -1 and there is no article
    // to strip.
    if (blank <= 0)
        return std::nullopt;
    const QString first = trimmed.left(blank);
    const bool article = std::any_of(kAllArticles.begin(), kAllArticles.end(), [&](Article a) {
        return first.compare(QString::fromUtf8(rawValue(a)), Qt::CaseInsensitive) == 0;
    });
    const QString noun = trimmed.mid(blank + 1).trimmed();
    // Exactly one word may follow the article: "die Gehaltserhöhung" looks up "Gehaltserhöhung",
    // while "die neue Stelle" finds no key here. The article is compared without case, so "Die"
    // works as well.
    if (!article || noun.contains(QLatin1Char(' ')))
        return std::nullopt;
    const std::string key = noun.toStdString();
    return hasRecording(library, key) ? std::optional(key) : std::nullopt;
}

} // namespace

// The speaker is created with this object as its QObject parent, which deletes it; m_speaker is
// therefore a plain pointer.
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

    // Without a library there is no key, so the word goes straight to the system voice.
    if (const auto key = library ? recordingKey(*library, word) : std::nullopt) {
        // Success ends the call here; a failed start falls through to the speaker below with the
        // same rate.
        if (library->play(*key, std::nullopt, rate))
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
    // Both players are asked because play() may have used either; a null library leaves only the
    // speaker.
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
            // The callback still runs when the voice or the task is gone, so a caller waiting on
            // it is not left hanging, and `done` must not assume this voice exists.
            done();
            return;
        }
        // The cap runs on the monotonic clock: a change of the wall clock neither cuts it short
        // nor stretches it.
        const auto deadline = self->m_clock->monotonic() + kCap;
        // A library destroyed during the sleep arrives as null, and only the speaker is then
        // watched. The deadline is fixed here once and passed along, so repeated polls cannot
        // extend it.
        self->poll(heldLibrary.data(), deadline, std::move(task), std::move(done));
    });
}

void WordVoice::poll(ReferenceLibrary *library, std::chrono::nanoseconds deadline, std::shared_ptr<LessonTask> task,
                     std::function<void()> done)
{
    // Polling goes on only while something sounds, the cap has not passed and the task is not
    // cancelled. As the cap starts after the settling pause, the longest wait is roughly 0.12 + 6
    // + 0.03 + 0.25 s, plus scheduling delay.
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
