/*
 * Plays a word's reference by trying sources in order and falling to the next when one is absent
 * or will not play. Whatever starts sounding is then polled through the flow until it stops, the
 * cap passes or the task is cancelled, and only then does the caller hear back. Syllables take a
 * longer path: samples, then phone times, then a cut; a failure at any of these steps plays the
 * whole word instead.
 */
#include "app/road/session/RoadReferencePlayer.h"

#include <QPointer>

#include "app/audio/ReferenceLibrary.h"
#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/foundation/time/Clock.h"
#include "app/road/session/RoadReferences.h"
#include "app/speech/DrillRules.h"
#include "core/road/RoadSessionRules.h"

namespace quendal {

namespace Rules = RoadSessionRules;

RoadReferencePlayer::RoadReferencePlayer(const LessonModels &models, ReferenceSpeaker &speaker,
                                         RoadReferences &references, RoadFlows &flows,
                                         std::shared_ptr<const Clock> clock, QObject *parent)
    : QObject(parent), m_models(models), m_speaker(speaker), m_references(references), m_flows(flows),
      m_clock(std::move(clock))
{
}

double RoadReferencePlayer::monotonicSeconds() const { return m_clock->monotonicSeconds(); }

void RoadReferencePlayer::play(const Task &task, const QString &word, Played done)
{
    // Asked for on every play, so the phone times may already be cached when the drill later wants
    // a syllable of this word.
    m_references.prefetchSpans(word);
    ReferenceLibrary *lib = library();
    if (!lib) {
        speak(task, word, std::move(done));
        return;
    }
    if (lib->play(word.toStdString(), std::nullopt, m_rate)) {
        waitForEnd(task, false, monotonicSeconds() + Rules::kReferenceCap, std::move(done));
        return;
    }
    QPointer<RoadReferencePlayer> self(this);
    m_references.renderedVoice(word, [self, task, word,
                                      done = std::move(done)](std::optional<std::vector<float>> samples) {
        if (!self || task->isCancelled())
            return;
        // The library is looked up again because rendering may have taken a while and the models
        // can be attached or changed in between.
        ReferenceLibrary *lib = self->library();
        if (samples && lib && lib->play(*samples, self->m_rate)) {
            self->waitForEnd(task, false, self->monotonicSeconds() + Rules::kReferenceCap, done);
            return;
        }
        self->speak(task, word, done);
    });
}

void RoadReferencePlayer::speak(const Task &task, const QString &word, Played done)
{
    // Last resort: nothing after this can fail over, so the wait watches the speaker rather than
    // the library.
    m_speaker.speak(word, m_references.ipa(word), m_rate);
    waitForEnd(task, true, monotonicSeconds() + Rules::kReferenceCap, std::move(done));
}

void RoadReferencePlayer::waitForEnd(const Task &task, bool systemVoice, double deadline, Played done)
{
    // The two voices report through different objects, so the flag must match what was started;
    // watching the wrong one would look like silence and end the wait at once.
    const bool sounding = systemVoice ? m_speaker.isSpeaking() : (library() && library()->isPlaying());
    // The deadline is an absolute time fixed when playback began, so repeated polls do not extend
    // it. With a start at 100 s and a cap of 5 s, say, the first poll at or after 105 s ends the
    // wait even if sound continues. Nothing is stopped here; `done` just runs.
    if (!sounding || monotonicSeconds() >= deadline || task->isCancelled()) {
        done(monotonicSeconds());
        return;
    }
    m_flows.wait(task, Rules::kReferencePoll, [this, task, systemVoice, deadline, done = std::move(done)] {
        waitForEnd(task, systemVoice, deadline, done);
    });
}

void RoadReferencePlayer::playSyllable(const Task &task, const QString &word, IndexRange range,
                                       std::size_t phoneCount, std::function<void()> played)
{
    using Samples = RoadReferences::Samples;
    using PhoneResult = RoadReferences::PhoneResult;
    QPointer<RoadReferencePlayer> self(this);
    // Shared by every fallback below; it drops the end time that `play` reports, as the drill's
    // callback takes none.
    const std::function<void()> wholeWord = [self, task, word, played] {
        if (self)
            self->play(task, word, [played](double) { played(); });
    };
    m_references.referenceSamples(word, [self, task, word, range, phoneCount, played,
                                         wholeWord](std::optional<Samples> samples) {
        if (!self || task->isCancelled())
            return;
        if (!samples) {
            wholeWord();
            return;
        }
        self->m_references.referencePhones(word, *samples, [self, task, range, phoneCount, samples, played, wholeWord](
                                                               std::optional<std::vector<PhoneResult>> spans) {
            if (!self || task->isCancelled())
                return;
            ReferenceLibrary *lib = self->library();
            // `range` counts phones in the caller's list, so it fits the spans only when both have
            // the same length. With 5 phones expected and 4 spans found, index 3 could mean
            // another sound, so the whole word is played.
            if (!spans || spans->size() != phoneCount || !self->m_models.speech || !lib) {
                wholeWord();
                return;
            }
            const auto cut = DrillRules::syllableCut(*spans, range, samples->size());
            // The cut is half-open in samples: first 1600 and end 4800 would play 3200 samples,
            // from 1600 through 4799.
            if (!cut || !lib->play(Samples(samples->begin() + std::ptrdiff_t(cut->first),
                                           samples->begin() + std::ptrdiff_t(cut->end)),
                                   self->m_rate)) {
                wholeWord();
                return;
            }
            self->waitForEnd(task, false, self->monotonicSeconds() + Rules::kReferenceCap,
                             [played](double) { played(); });
        });
    });
}

} // namespace quendal
