/*
 * Supplies reference audio for a word and the phone times measured in it, caching both by word.
 * Samples come from the library when it has them, otherwise from a system voice render that
 * concurrent callers share. Phone times come from running the speech model over those samples, and
 * the self-test uses them to adjust a learner's results. Callers must expect `done` either during
 * the call or later, since cached answers return at once.
 */
#include "app/road/session/RoadReferences.h"

#include <QPointer>

#include "app/audio/Pcm16.h"
#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/time/FutureReply.h"
#include "app/road/model/RoadPhones.h"
#include "app/speech/turn/SpeakingTurn.h"
#include "app/speech/SpeechModels.h"
#include "core/road/ReferenceSelfTest.h"
#include "core/road/RoadSessionLines.h"

namespace quendal {

// A render in progress, shared by every caller that waits for it.
struct RoadReferences::RenderTask {
    // Empty until the render answers; a result that itself holds nothing means the render answered
    // but failed.
    std::optional<SpeechRenderer::Result> result;
    std::vector<std::function<void(SpeechRenderer::Result)>> waiters;

    void finish(SpeechRenderer::Result value)
    {
        // The result is stored and the list emptied before any waiter runs, so a waiter that calls
        // `await` again is answered directly instead of growing the list being walked.
        result = std::move(value);
        for (auto &waiter : std::exchange(waiters, {}))
            waiter(*result);
    }
    void await(std::function<void(SpeechRenderer::Result)> waiter)
    {
        if (result)
            waiter(*result);
        else
            waiters.push_back(std::move(waiter));
    }
};

RoadReferences::RoadReferences(const LessonModels &models, SpeakingTurn &turn, Render render, RoadLog log,
                               QObject *parent)
    : QObject(parent), m_models(models), m_turn(turn), m_render(std::move(render)), m_log(log)
{
}

RoadReferences::~RoadReferences() = default;

std::optional<QString> RoadReferences::ipa(const QString &word) const
{
    return m_ipaLookup ? m_ipaLookup(word) : std::nullopt;
}

void RoadReferences::referenceSamples(const QString &word, SamplesDone done)
{
    // The clip is tried first, then the library's own samples; a clip that cannot be converted
    // falls through to those, and only then is a voice rendered.
    if (ReferenceLibrary *lib = library()) {
        const std::string key = word.toStdString();
        if (const ReferenceClip *clip = lib->clip(key); clip && lib->data()) {
            if (auto samples = pcm16Samples(lib->data()->bytes(), *clip)) {
                done(std::move(samples));
                return;
            }
        }
        if (auto samples = lib->samples(key)) {
            done(std::move(samples));
            return;
        }
    }
    renderedVoice(word, std::move(done));
}

void RoadReferences::renderedVoice(const QString &word, SamplesDone done)
{
    if (const auto kept = m_voiceCache.find(word); kept != m_voiceCache.end()) {
        done(kept->second);
        return;
    }
    if (!m_renderTasks.contains(word))
        prefetchVoice(word);
    // Looked up again because `prefetchVoice` starts nothing when the library lists a clip or
    // voice for the word, even if its samples could not be read. The caller then gets none.
    const auto running = m_renderTasks.find(word);
    if (running == m_renderTasks.end()) {
        done(std::nullopt);
        return;
    }
    // The waiter lives inside the task: holding the task itself would keep a render that never
    // answers alive for ever, so it only knows the task by its address.
    RenderTask *const task = running->second.get();
    task->await([this, word, task, done = std::move(done)](SpeechRenderer::Result result) {
        // Several waiters may share one render: the first removes the entry, and later ones find
        // it gone. If a callback has meanwhile started a new render for the word, the address
        // differs and that entry stays.
        if (const auto it = m_renderTasks.find(word); it != m_renderTasks.end() && it->second.get() == task)
            m_renderTasks.erase(it);
        // An empty render counts as a failure. Failures are not cached, so the next request for
        // the word renders again.
        if (result && !result->empty()) {
            m_voiceCache[word] = *result;
            done(std::move(result));
            return;
        }
        RoadLog::line(RoadSessionLines::renderFailed(m_log.quoted(word.toStdString())));
        done(std::nullopt);
    });
}

void RoadReferences::prefetchVoice(const QString &word)
{
    if (ReferenceLibrary *lib = library()) {
        const std::string key = word.toStdString();
        if (lib->clip(key) || lib->voice(key))
            return;
    }
    // A prefetched render that has finished stays in the task map with its result; it moves to the
    // voice cache only when `renderedVoice` collects it. Checking both maps therefore avoids a
    // second render.
    if (m_voiceCache.contains(word) || m_renderTasks.contains(word))
        return;
    const std::optional<QString> ipa = this->ipa(word);
    if (ipa)
        RoadLog::line(RoadSessionLines::voiceIpa(m_log.quoted(word.toStdString())));
    auto task = std::make_shared<RenderTask>();
    m_renderTasks[word] = task;
    // The watcher belongs to the references, so a render that ends after it reaches nobody.
    onFutureResult(m_render(word, ipa), this, [task](SpeechRenderer::Result result) { task->finish(std::move(result)); });
}

void RoadReferences::referencePhones(const QString &word, const Samples &samples, PhonesDone done)
{
    // The cache is keyed by word alone, so once spans are kept the passed samples are not looked
    // at. Callers pass the word's own reference samples, which keeps the two in step.
    if (const auto kept = m_spanCache.find(word); kept != m_spanCache.end()) {
        done(kept->second);
        return;
    }
    SpeechModels *speech = m_models.speech;
    if (!speech || !speech->isReady()) {
        done(std::nullopt);
        return;
    }
    const std::shared_ptr<const Lexicon> lexicon = speech->lexicon();
    const auto entries = lexicon->phonesInSentence(word.toStdString());
    // Only the first entry counts; a word the lexicon has no phones for cannot be measured and
    // yields none.
    if (entries.empty() || !entries.front().phones) {
        done(std::nullopt);
        return;
    }
    // The turn's run, beside a capture that may be listening: the turn's state, take and
    // quality stay the capture's.
    QPointer<RoadReferences> self(this);
    m_turn.assessPhones(
        samples, *entries.front().phones, *speech,
        [self, word, done = std::move(done)](std::optional<std::vector<PhoneResult>> result) {
            if (!self)
                return;
            // Only a successful run is kept, so a failed one is tried again at the next request.
            if (result)
                self->m_spanCache[word] = *result;
            done(std::move(result));
        },
        SpeakingTurn::RunState::leftAlone);
}

void RoadReferences::prefetchSpans(const QString &word)
{
    // Both answers are dropped on purpose; the gain is the filled voice and span caches that later
    // calls read.
    QPointer<RoadReferences> self(this);
    referenceSamples(word, [self, word](std::optional<Samples> samples) {
        if (self && samples)
            self->referencePhones(word, *samples, [](std::optional<std::vector<PhoneResult>>) {});
    });
}

void RoadReferences::referenceSelfTest(const std::shared_ptr<LessonTask> &task, const QString &word,
                                       std::vector<WordResult> results,
                                       std::function<void(std::vector<WordResult>)> done)
{
    QPointer<RoadReferences> self(this);
    // Shared because the callbacks must be copyable and several paths may hand the results back;
    // just one of them runs, so moving the vector out is fine.
    auto shared = std::make_shared<std::vector<WordResult>>(std::move(results));
    referenceSamples(word, [self, task, word, shared, done](std::optional<Samples> samples) {
        if (!self)
            return;
        if (!samples) {
            done(std::move(*shared));
            return;
        }
        self->referencePhones(word, *samples, [self, task, word, shared, done](std::optional<std::vector<PhoneResult>> reference) {
            if (!self)
                return;
            std::optional<std::vector<TakeWord>> adjusted;
            // A cancelled task skips the adjustment but still gets `done`, with its results
            // unchanged, as does a word without usable phone times.
            if (reference && !task->isCancelled())
                adjusted = ReferenceSelfTest::apply(takeWords(*shared), takePhones(*reference));
            if (!adjusted) {
                done(std::move(*shared));
                return;
            }
            RoadLog::line(RoadSessionLines::selftest(self->m_log.quoted(word.toStdString()),
                                                     PronunciationAssessor::summary(*reference)));
            std::vector<WordResult> out;
            out.reserve(shared->size());
            // Results and adjusted words are paired by position, so `adjusted` needs an entry for
            // each result. A new result carries over the word and the adjusted phones only; an
            // entry without phones leaves them unset, and other fields keep their defaults.
            for (std::size_t i = 0; i < shared->size(); ++i) {
                WordResult fresh;
                fresh.word = (*shared)[i].word;
                if (adjusted->at(i))
                    fresh.phones = phoneResults(*adjusted->at(i));
                out.push_back(std::move(fresh));
            }
            done(std::move(out));
        });
    });
}

} // namespace quendal
