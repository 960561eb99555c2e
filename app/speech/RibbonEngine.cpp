/*
 * Makes a word's reference ribbon and the learner's live ribbon, handing model runs to a worker
 * queue and publishing results through assign, which signals only real changes. A template request
 * passes through findAudio, withSamples and finishTemplate with one shared Job; each stage
 * compares the job's number with m_templateJob, so a newer request ends an older one. The live
 * side rebuilds its ribbon from the whole recording on each append and reuses the classes of the
 * latest successful colouring run. resetLive belongs before each recording, since the step between
 * runs is measured from the last counted length.
 */
#include "app/speech/RibbonEngine.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "app/audio/Pcm16.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/time/AppTime.h"
#include "app/package/model/ModelWorker.h"
#include "app/speech/BuiltinPatterns.h"
#include "app/speech/RibbonTemplates.h"
#include "core/visuals/VoiceRibbon.h"

namespace quendal {

namespace {

const char *flag(bool value) { return value ? "true" : "false"; }

std::optional<PronunciationAssessor> assessorOf(const SpeechModels &models)
{
    // This check comes first because classMap() is dereferenced below.
    if (!models.isReady())
        return std::nullopt;
    return PronunciationAssessor(models.model(), *models.classMap(), models.lexicon());
}

// With a lexicon, the phones of every token it knows, in order; without one, the built-in
// pattern of the word.
std::vector<std::string> expectedPhones(const SpeechModels &models, const QString &word, const std::string &key,
                                        LearnLanguage language)
{
    // Tokens the lexicon does not know add nothing, so the list can come out empty. The built-in
    // pattern is not tried in that case, and an empty list gives no schematic.
    if (const auto lexicon = models.lexicon()) {
        std::vector<std::string> phones;
        for (const auto &entry : lexicon->phonesInSentence(word.toStdString()))
            if (entry.phones)
                phones.insert(phones.end(), entry.phones->begin(), entry.phones->end());
        return phones;
    }
    return BuiltinPatterns::lookup(key, language).value_or(std::vector<std::string>{});
}

} // namespace

// One template request, carried through its waits.
struct RibbonEngine::Job {
    // Taken from m_templateJob when the job is made; the job is current while the two are equal.
    std::uint64_t id = 0;
    std::string key;
    QString word;
    // Asked for an assessor only in withSamples, so models that became ready while the voice was
    // rendering still colour this template.
    const SpeechModels &models;
    QPointer<ReferenceLibrary> references;
    Render render;
    std::vector<std::string> phones;
    std::optional<Samples> samples;
    // Goes into the log line and decides on caching: "clip" also stands for the speaker recording,
    // "voice" for a rendered word, "schematic" for a ribbon without usable audio.
    std::string source = "clip";
    bool withModel = false;
};

RibbonEngine::RibbonEngine(Services services, QObject *parent)
    : QObject(parent),
      m_worker(services.worker ? *services.worker : ModelWorker::queue()),
      // The process-wide clock lives for the whole process: held without ownership.
      m_clock(services.clock ? std::move(services.clock) : AppTime::sharedClock()),
      m_language(services.language)
{
}

RibbonEngine::RibbonEngine(QObject *parent) : RibbonEngine(Services{}, parent) {}

RibbonEngine::~RibbonEngine() = default;

bool RibbonEngine::isCurrent(const Job &job) const { return job.id == m_templateJob; }

void RibbonEngine::loadTemplate(const QString &word, const SpeechModels &models, ReferenceLibrary *references, Render render)
{
    const std::string key = BuiltinPatterns::key(word.toStdString());
    if (key.empty())
        return;
    // The template on show already is the best there is for now.
    if (m_templateWord == key && m_template && (m_templateHadModel || !models.model()))
        return;
    assign(m_templateWord, std::optional<std::string>(key), &RibbonEngine::templateWordChanged);

    if (const auto cached = m_cache.find(key); cached != m_cache.end() && (cached->second.hasColour() || !models.model())) {
        const bool coloured = cached->second.hasColour();
        assign(m_template, std::optional<Template>(cached->second), &RibbonEngine::templateChanged);
        assign(m_templateHadModel, coloured, &RibbonEngine::templateHadModelChanged);
        // No job starts here, but the number still moves on, so that a job waiting for audio or
        // for the model finds itself outdated and does not replace this template.
        ++m_templateJob;
        return;
    }
    // Another word's ribbon is cleared at once, while one of the same word stays on show until its
    // replacement is made.
    if (m_template && m_template->word != key)
        assign(m_template, std::optional<Template>(), &RibbonEngine::templateChanged);

    // Raising the number as the job is made outdates the earlier jobs in the same step. Ownership
    // is shared because the queued call, the renderer's callback and the worker's callback each
    // keep the job alive in turn.
    auto job = std::shared_ptr<Job>(new Job{++m_templateJob, key, word, models, references, std::move(render), {}, {}, "clip", false});
    // A job of its own on this thread, after the caller has returned; dropped with the engine.
    QMetaObject::invokeMethod(
        this, [this, job] { findAudio(job); }, Qt::QueuedConnection);
}

void RibbonEngine::findAudio(const std::shared_ptr<Job> &job)
{
    // Another request may have arrived between the queuing and this call.
    if (!isCurrent(*job))
        return;
    // The reference clip, else the speaker recording. A clip without pack data, or whose bytes
    // do not lie inside it, is passed over like a missing one.
    if (ReferenceLibrary *library = job->references) {
        if (const ReferenceClip *clip = library->clip(job->key); clip && library->data())
            job->samples = pcm16Samples(library->data()->bytes(), *clip);
        if (!job->samples)
            job->samples = library->samples(job->key);
    }
    // Used by the placeholder below, by the alignment in fromSamples and by the fallback in
    // finishTemplate.
    job->phones = expectedPhones(job->models, job->word, job->key, m_language);

    // Only an empty place gets the placeholder, so a ribbon already shown for this word does not
    // step back to a schematic.
    if (!m_template) {
        if (auto placeholder = RibbonTemplates::schematic(job->phones, job->key, m_language.rawValue().toStdString()))
            assign(m_template, std::move(placeholder), &RibbonEngine::templateChanged);
    }

    if (job->samples) {
        withSamples(job, std::move(job->samples));
        return;
    }
    job->source = "voice";
    if (!job->render) {
        // Without a renderer the job takes the same path with no samples, which ends in the
        // schematic.
        withSamples(job, std::nullopt);
        return;
    }
    // The renderer may answer after the engine has gone: the callback holds the engine weakly and
    // then drops the answer.
    QPointer<RibbonEngine> self(this);
    job->render([self, job](std::optional<Samples> samples) {
        if (self)
            self->withSamples(job, std::move(samples));
    });
}

void RibbonEngine::withSamples(const std::shared_ptr<Job> &job, std::optional<Samples> samples)
{
    if (!isCurrent(*job))
        return;
    job->samples = std::move(samples);
    std::optional<PronunciationAssessor> assessor = assessorOf(job->models);
    // Set even when no audio follows. Once it reaches m_templateHadModel, a repeated request for
    // the word on show returns early in loadTemplate instead of making the template again.
    job->withModel = assessor.has_value();
    if (!job->samples || job->samples->empty()) {
        finishTemplate(job, std::nullopt);
        return;
    }
    // The closure owns copies of all it needs, so the worker touches neither the job nor the
    // engine.
    std::function<std::optional<Template>()> work = [samples = *job->samples, phones = job->phones, key = job->key,
                                                      assessor = std::move(assessor)] {
        return RibbonTemplates::fromSamples(samples, phones, key, assessor);
    };
    ModelWorker::run<std::optional<Template>>(m_worker, this, std::move(work),
                                              [this, job](WorkResult<std::optional<Template>> result) {
                                                  // A failed run counts as no template, and
                                                  // finishTemplate then falls back to the schematic.
                                                  finishTemplate(job, result.ok() ? std::move(*result.value) : std::nullopt);
                                              });
}

void RibbonEngine::finishTemplate(const std::shared_ptr<Job> &job, std::optional<Template> made)
{
    if (!made) {
        made = RibbonTemplates::schematic(job->phones, job->key, m_language.rawValue().toStdString());
        job->source = "schematic";
    }
    const std::size_t frames = made ? made->frames.size() : 0;
    const bool coloured = made && made->hasColour();
    // Logged before the check below, so a job outdated during its model run still leaves its line.
    Log::line(QStringLiteral("template %1: %2, frames %3, colors %4, model %5")
                  .arg(QString::fromStdString(job->key), QString::fromStdString(job->source))
                  .arg(frames)
                  .arg(QString::fromLatin1(flag(coloured)), QString::fromLatin1(flag(job->withModel))));

    // Without phones even the schematic is none; the template on show, its samples and its model
    // flag then stay as they are.
    if (!made || !isCurrent(*job) || m_templateWord != job->key)
        return;
    assign(m_template, std::optional<Template>(*made), &RibbonEngine::templateChanged);
    // A result without audio empties this, so the samples of an earlier word do not stay beside
    // it.
    assign(m_templateSamples, job->samples.value_or(Samples{}), &RibbonEngine::templateSamplesChanged);
    assign(m_templateHadModel, job->withModel, &RibbonEngine::templateHadModelChanged);
    // Only the model's colours of real audio are kept: a schematic (its colours are the phones'
    // own) is made again next time, when the voice may render or the model may have loaded.
    if (coloured && job->withModel && job->source != "schematic") {
        m_cache[job->key] = std::move(*made);
        emit cacheChanged();
    }
}

void RibbonEngine::resetLive()
{
    // m_liveRunning is left alone: the run under way clears it itself, and clearing it here would
    // let a second run start beside the first.
    assign(m_liveFrames, std::vector<RibbonFrame>{}, &RibbonEngine::liveFramesChanged);
    assign(m_liveOffset, 0, &RibbonEngine::liveOffsetChanged);
    // Back at 0, the count lets the next recording be coloured from 12,000 samples on, instead of
    // having to pass the old length by 4,800.
    assign(m_lastLiveSamples, std::int64_t(0), &RibbonEngine::lastLiveSamplesChanged);
    assign(m_liveClassesByFrame, RibbonColours::Classes{}, &RibbonEngine::liveClassesByFrameChanged);
    assign(m_liveSamples, Samples{}, &RibbonEngine::liveSamplesChanged);
}

void RibbonEngine::rebuildLive(const std::vector<double> &thickness, const RibbonColours::Classes &classes)
{
    // The offset must be stored with the frames it belongs to: applyLiveColours uses it to find a
    // trimmed frame's place in the untrimmed class list.
    auto trimmed = VoiceRibbon::trimmed(VoiceRibbon::frames(thickness, classes), VoiceRibbon::kPadding, VoiceRibbon::kThreshold);
    assign(m_liveFrames, std::move(trimmed.frames), &RibbonEngine::liveFramesChanged);
    assign(m_liveOffset, trimmed.offset, &RibbonEngine::liveOffsetChanged);
}

void RibbonEngine::appendLive(const Samples &samples, const SpeechModels &models)
{
    assign(m_liveSamples, samples, &RibbonEngine::liveSamplesChanged);
    std::vector<double> thickness = VoiceRibbon::thickness(samples);
    RibbonColours::Classes classes(thickness.size());
    // The latest classes reach only as far as the recording did when their run started. With 50
    // frames and 40 known classes, frames 40 to 49 stay without a class until a later run covers
    // them.
    for (std::size_t i = 0; i < thickness.size() && i < m_liveClassesByFrame.size(); ++i)
        if (thickness[i] > VoiceRibbon::kThreshold)
            classes[i] = m_liveClassesByFrame[i];
    rebuildLive(thickness, classes);

    const auto count = static_cast<std::int64_t>(samples.size());
    // With a first run at 12,000 samples, a chunk reaching 14,000 starts nothing and one reaching
    // 16,800 starts the next, as 4,800 are new. Steps passed during a run are not queued; the next
    // chunk after it takes the recording as it then is.
    if (!m_liveRunning && count >= kFirstLiveSamples && count - m_lastLiveSamples >= kLiveStepSamples && models.isReady())
        startLiveColouring(models, samples, std::move(thickness));
}

void RibbonEngine::startLiveColouring(const SpeechModels &models, const Samples &samples, std::vector<double> thickness)
{
    // Set before the work is handed over, so that chunks arriving meanwhile start no second run.
    assign(m_liveRunning, true, &RibbonEngine::liveRunningChanged);
    // Counted at the start whatever the outcome, so a failed run is followed by another only after
    // 4,800 further samples.
    assign(m_lastLiveSamples, static_cast<std::int64_t>(samples.size()), &RibbonEngine::lastLiveSamplesChanged);
    const double started = m_clock->monotonicSeconds();
    const auto count = samples.size();
    // Dereferencing the assessor relies on the isReady check that appendLive makes just before
    // this call.
    std::function<RibbonColours::Classes()> work = [assessor = *assessorOf(models), samples, thickness = std::move(thickness)] {
        PhonemeScoring::Logits logProbs;
        // An exception becomes an empty list, the same sign as a class map that does not fit, so
        // the callback needs only one test for failure.
        try {
            logProbs = assessor.logProbs(samples);
        } catch (const std::exception &) {
            return RibbonColours::Classes{};
        }
        return RibbonColours::frameClasses(logProbs, assessor.classMap(), thickness).value_or(RibbonColours::Classes{});
    };
    // The application object carries the answer, so a failure is logged even after the engine
    // has gone; the engine itself is held weakly.
    QPointer<RibbonEngine> self(this);
    // A share of its own, because the failure line reads the clock even when the engine and its
    // member are gone.
    const std::shared_ptr<const Clock> clock = m_clock;
    ModelWorker::run<RibbonColours::Classes>(
        m_worker, QCoreApplication::instance(), std::move(work),
        [self, clock, started, count](WorkResult<RibbonColours::Classes> result) {
            const RibbonColours::Classes classes = result.ok() ? std::move(*result.value) : RibbonColours::Classes{};
            if (classes.empty())
                Log::line(QString::asprintf("live colors failed after %.2f s (%d samples)",
                                            clock->monotonicSeconds() - started, int(count)));
            if (!self)
                return;
            // An empty list would wipe the colours already known; they stay until a run succeeds.
            if (!classes.empty())
                self->applyLiveColours(classes);
            // Cleared after a failure too, otherwise no further run could start.
            self->assign(self->m_liveRunning, false, &RibbonEngine::liveRunningChanged);
        });
}

void RibbonEngine::applyLiveColours(const RibbonColours::Classes &classes)
{
    // Kept for later appends, which build the ribbon anew and would otherwise lose the colours.
    assign(m_liveClassesByFrame, classes, &RibbonEngine::liveClassesByFrameChanged);
    std::vector<RibbonFrame> frames = m_liveFrames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Classes count from the start of the recording, ribbon frames from the first one kept:
        // with an offset of 12, ribbon frame 3 takes class 15. Frames beyond the list, recorded
        // since the run began, keep the class they had.
        const std::size_t j = i + std::size_t(m_liveOffset);
        if (j < classes.size() && frames[i].thickness > VoiceRibbon::kThreshold)
            frames[i].phoneClass = classes[j];
    }
    assign(m_liveFrames, std::move(frames), &RibbonEngine::liveFramesChanged);
}

void RibbonEngine::finishLive(const Samples &samples, const PhonemeScoring::Logits &logProbs,
                              const PhonemeScoring::ClassMap &classMap)
{
    assign(m_liveSamples, samples, &RibbonEngine::liveSamplesChanged);
    const std::vector<double> thickness = VoiceRibbon::thickness(samples);
    // The classes come from the assessment's output alone, not from m_liveClassesByFrame. A class
    // map that does not fit gives an empty list, and the ribbon is built without colours.
    rebuildLive(thickness, RibbonColours::frameClasses(logProbs, classMap, thickness).value_or(RibbonColours::Classes{}));
}

} // namespace quendal
