#include "app/practice/PracticePipeline.h"

#include <QCoreApplication>
#include <QPointer>

#include "app/foundation/log/Log.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/package/model/ModelWorker.h"
#include "app/practice/PracticeSounds.h"
#include "app/speech/BuiltinPatterns.h"
#include "app/speech/RibbonEngine.h"

namespace quendal {

const char *const PracticePipeline::kNotReady =
    QT_TRANSLATE_NOOP("Practice", "The pronunciation check is not ready yet. Please try again in a moment.");

namespace {

QString yesNo(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

std::vector<std::string> classesOf(const PracticeModelRuns::Phones &phones)
{
    std::vector<std::string> out;
    for (const auto &p : phones)
        out.push_back(p.phoneClass);
    return out;
}

} // namespace

PracticeModelRuns PracticeModelRuns::of(const PronunciationAssessor &assessor)
{
    return {[assessor](const std::vector<float> &samples, const std::string &text) { return assessor.assess(samples, text); },
            [assessor](const std::vector<float> &samples, const std::vector<std::string> &phones) {
                return assessor.assess(samples, phones);
            }};
}

std::optional<PracticeModelRuns::Phones> assessPhones(const PracticeModelRuns &runs, const std::vector<float> &samples,
                                                      const std::vector<std::string> &phones)
{
    try {
        return runs.phones(samples, phones);
    } catch (...) {
        return std::nullopt;
    }
}

// One take on its way through the pipeline, through a retry too.
struct PracticePipeline::Run {
    PracticeTake take;
    PracticeAssessHooks hooks;
    bool retry = false;
    std::chrono::nanoseconds started{};
    PracticeModelRuns runs;
    PhonemeScoring::ClassMap classMap;
};

PracticePipeline::PracticePipeline(Services services, QObject *parent) : QObject(parent), m_s(std::move(services))
{
    if (!m_s.makeRuns)
        m_s.makeRuns = [](std::shared_ptr<const PhonemeModel> model, PhonemeScoring::ClassMap classMap,
                          std::shared_ptr<const Lexicon> lexicon) {
            return PracticeModelRuns::of(PronunciationAssessor(std::move(model), std::move(classMap), std::move(lexicon)));
        };
}

PracticePipeline::~PracticePipeline() = default;

void PracticePipeline::assess(PracticeTake take, PracticeAssessHooks hooks)
{
    auto run = std::make_shared<Run>();
    run->take = std::move(take);
    run->hooks = std::move(hooks);
    begin(run);
}

double PracticePipeline::secondsSince(const Run &run) const
{
    return std::chrono::duration<double>(m_s.clock->monotonic() - run.started).count();
}

// ---- Waiting for the model

void PracticePipeline::begin(const std::shared_ptr<Run> &run)
{
    if (!m_s.models->model() && !m_s.models->state().is(ModelStoreState::Case::failed)) {
        run->hooks.assessing(true);
        waitPass(run, 0);
        return;
    }
    start(run);
}

void PracticePipeline::waitPass(const std::shared_ptr<Run> &run, int pass)
{
    // Polled rather than observed: the wait ends at most one pass after the model arrived.
    if (pass < kWaitPasses && !m_s.models->model()) {
        m_wait = m_s.scheduler->after(kWaitPass, [this, run, pass] { waitPass(run, pass + 1); });
        return;
    }
    run->hooks.assessing(false);
    start(run);
}

// ---- The model run

void PracticePipeline::start(const std::shared_ptr<Run> &run)
{
    SpeechModels &models = *m_s.models;
    auto model = models.model();
    auto classMap = models.classMap();
    auto lexicon = models.lexicon();
    if (!model || !classMap || !lexicon) {
        Log::line(QStringLiteral("assess skipped: state=%1 model=%2 lexicon=%3")
                      .arg(models.state().text(), yesNo(model != nullptr), yesNo(lexicon != nullptr)));
        PracticeAssessment outcome;
        outcome.error = QCoreApplication::translate("Practice", kNotReady);
        run->hooks.done(std::move(outcome));
        return;
    }
    run->hooks.assessing(true);
    run->classMap = *classMap;
    run->runs = m_s.makeRuns(std::move(model), std::move(*classMap), std::move(lexicon));
    run->started = m_s.clock->monotonic();
    Log::line(QStringLiteral("assess start: %1 samples, text length %2")
                  .arg(run->take.samples.size())
                  .arg(run->take.text.toUcs4().size()));
    std::function<PronunciationAssessor::Assessment()> job = [runs = run->runs, samples = run->take.samples,
                                                              text = run->take.text.toStdString()] {
        return runs.text(samples, text);
    };
    SerialQueue &worker = m_s.worker ? *m_s.worker : ModelWorker::queue();
    ModelWorker::run<PronunciationAssessor::Assessment>(
        worker, this, std::move(job), [this, run](WorkResult<PronunciationAssessor::Assessment> result) {
            if (!result.ok())
                failed(run, result.error);
            else
                softenThenPublish(run, std::move(*result.value));
        });
}

void PracticePipeline::failed(const std::shared_ptr<Run> &run, const QString &error)
{
    Log::line(QString::asprintf("assess FAILED in %.2f s: ", secondsSince(*run)) + error);
    if (run->retry) {
        finishFailed(run, error);
        return;
    }
    m_s.models->reloadCPUOnly([self = QPointer(this), run, error](bool ready) {
        if (!self)
            return;
        if (!ready) {
            self->finishFailed(run, error);
            return;
        }
        run->hooks.assessing(false);
        run->retry = true;
        self->begin(run);
    });
}

void PracticePipeline::finishFailed(const std::shared_ptr<Run> &run, const QString &error)
{
    run->hooks.assessing(false);
    // No results: the recording keeps no verdict.
    PracticeAssessment outcome;
    outcome.error = error;
    outcome.recording = run->take.recording;
    run->hooks.done(std::move(outcome));
}

// ---- The reference self-test

void PracticePipeline::softenThenPublish(const std::shared_ptr<Run> &run, PronunciationAssessor::Assessment assessment)
{
    const PracticeModelRuns::Phones learner = PracticeSounds::soundList(assessment.words);
    // The band's template is the reference of the screen's text only while the take is current.
    const bool shown = m_s.ribbon && run->hooks.current();
    if (!shown || learner.empty()) {
        publish(run, std::move(assessment.words), assessment.logProbs);
        return;
    }
    if (m_selfTest && m_selfTest->first == run->take.text && m_selfTest->second.size() == learner.size()) {
        publish(run, PracticeSounds::softened(assessment.words, m_selfTest->second), assessment.logProbs);
        return;
    }
    // The template judged the reference's sounds when the model coloured it, before the take:
    // no second model run after it.
    const std::optional<RibbonTemplate> &outline = m_s.ribbon->currentTemplate();
    if (outline && outline->word == BuiltinPatterns::key(run->take.text.toStdString()) &&
        classesOf(outline->sounds) == classesOf(learner)) {
        keepSelfTest(run, outline->sounds);
        publish(run, PracticeSounds::softened(assessment.words, outline->sounds), assessment.logProbs);
        return;
    }
    const std::vector<float> reference = m_s.ribbon->templateSamples();
    if (reference.empty()) {
        publish(run, std::move(assessment.words), assessment.logProbs);
        return;
    }
    using Answer = std::optional<PracticeModelRuns::Phones>;
    std::function<Answer()> job = [runs = run->runs, reference, classes = classesOf(learner)] {
        return assessPhones(runs, reference, classes);
    };
    auto shared = std::make_shared<PronunciationAssessor::Assessment>(std::move(assessment));
    SerialQueue &worker = m_s.worker ? *m_s.worker : ModelWorker::queue();
    ModelWorker::run<Answer>(worker, this, std::move(job), [this, run, shared, count = learner.size()](WorkResult<Answer> result) {
        const Answer phones = result.ok() ? *result.value : std::nullopt;
        if (!phones || phones->size() != count) {
            publish(run, std::move(shared->words), shared->logProbs);
            return;
        }
        keepSelfTest(run, *phones);
        publish(run, PracticeSounds::softened(shared->words, *phones), shared->logProbs);
    });
}

void PracticePipeline::keepSelfTest(const std::shared_ptr<Run> &run, const PracticeModelRuns::Phones &phones)
{
    m_selfTest = std::pair(run->take.text, phones);
    const std::string summary = PronunciationAssessor::summary(phones);
    Log::line(QStringLiteral("selftest '%1': %2")
                  .arg(run->take.text, summary.empty() ? QStringLiteral("ok") : QString::fromStdString(summary)));
}

// ---- Publishing

void PracticePipeline::publish(const std::shared_ptr<Run> &run, std::vector<PronunciationAssessor::WordResult> results,
                               const PhonemeScoring::Logits &logProbs)
{
    PracticeAssessment outcome;
    const PracticeModelRuns::Phones sounds = PracticeSounds::soundList(results);
    // A take without sounds was not assessed: no attempt in the history, no trend.
    if (!sounds.empty() && m_s.progress)
        outcome.trend = m_s.progress->record(run->take.text.toStdString(), sounds, "practice");
    int liveOffset = 0;
    if (m_s.ribbon && run->hooks.current()) {
        m_s.ribbon->finishLive(run->take.samples, logProbs, run->classMap);
        liveOffset = m_s.ribbon->liveOffset();
    }
    outcome.markers = PracticeSounds::markers(results, liveOffset);
    Log::line(QString::asprintf("assess ok in %.2f s: ", secondsSince(*run)) + PracticeSounds::verdictList(results));
    run->hooks.assessing(false);
    if (run->take.recording) {
        SavedRecording changed = *run->take.recording;
        changed.verdict = PracticeSounds::recordingVerdict(results);
        changed.words = PracticeSounds::wordSpans(results);
        if (m_s.store)
            m_s.store->update(changed);
        outcome.recording = std::move(changed);
    }
    outcome.results = std::move(results);
    run->hooks.done(std::move(outcome));
}

} // namespace quendal
