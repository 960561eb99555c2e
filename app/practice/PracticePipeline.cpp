#include "app/practice/PracticePipeline.h"

#include <chrono>

#include <QCoreApplication>
#include <QPointer>

#include "app/foundation/log/Log.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/practice/PracticeSounds.h"
#include "app/speech/BuiltinPatterns.h"
#include "app/speech/RibbonEngine.h"
#include "app/speech/turn/SpeakingTurn.h"

namespace quendal {

const char *const PracticePipeline::kNotReady =
    QT_TRANSLATE_NOOP("Practice", "The pronunciation check is not ready yet. Please try again in a moment.");

namespace {

QString yesNo(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

std::vector<std::string> classesOf(const PracticePipeline::Phones &phones)
{
    std::vector<std::string> out;
    for (const auto &p : phones)
        out.push_back(p.phoneClass);
    return out;
}

} // namespace

// One take on its way through the pipeline.
struct PracticePipeline::Run {
    PracticeTake take;
    PracticeAssessHooks hooks;
    std::chrono::nanoseconds started{};
    bool busy = false; // the screen was told it is

    void setBusy(bool on)
    {
        if (busy != on)
            hooks.assessing(busy = on);
    }
};

PracticePipeline::PracticePipeline(Services services, QObject *parent) : QObject(parent), m_s(std::move(services)) {}

PracticePipeline::~PracticePipeline() = default;

double PracticePipeline::secondsSince(const Run &run) const
{
    return std::chrono::duration<double>(m_s.clock->monotonic() - run.started).count();
}

// ---- The model run

void PracticePipeline::assess(PracticeTake take, PracticeAssessHooks hooks)
{
    auto run = std::make_shared<Run>();
    run->take = std::move(take);
    run->hooks = std::move(hooks);
    run->started = m_s.clock->monotonic();
    Log::line(QStringLiteral("assess start: %1 samples, text length %2")
                  .arg(run->take.samples.size())
                  .arg(run->take.text.toUcs4().size()));
    // The turn answers at once when there is no model worth waiting for: the screen is then never busy.
    auto answered = std::make_shared<bool>(false);
    m_s.turn->assessText(run->take.samples, run->take.text, *m_s.models,
                         [self = QPointer(this), run, answered](std::optional<PronunciationAssessor::Assessment> result) {
                             *answered = true;
                             if (!self)
                                 return;
                             if (!result)
                                 self->notAssessed(run);
                             else
                                 self->softenThenPublish(run, std::move(*result));
                         });
    if (!*answered)
        run->setBusy(true);
}

void PracticePipeline::notAssessed(const std::shared_ptr<Run> &run)
{
    run->setBusy(false);
    PracticeAssessment outcome;
    // No model came (or the screen went during the wait for one): the take was not assessed.
    if (m_s.turn->state() != SpeakingTurn::State::checkFailed) {
        const SpeechModels &models = *m_s.models;
        Log::line(QStringLiteral("assess skipped: state=%1 model=%2 lexicon=%3")
                      .arg(models.state().text(), yesNo(models.model() != nullptr), yesNo(models.lexicon() != nullptr)));
        outcome.error = QCoreApplication::translate("Practice", kNotReady);
        run->hooks.done(std::move(outcome));
        return;
    }
    // The run failed also on the processor alone. No results: the recording keeps no verdict.
    const QString error = m_s.turn->runError();
    Log::line(QString::asprintf("assess FAILED in %.2f s: ", secondsSince(*run)) + error);
    outcome.error = error;
    outcome.recording = run->take.recording;
    run->hooks.done(std::move(outcome));
}

// ---- The reference self-test

void PracticePipeline::softenThenPublish(const std::shared_ptr<Run> &run, PronunciationAssessor::Assessment assessment)
{
    const Phones learner = PracticeSounds::soundList(assessment.words);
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
    // The take has its verdict already: the reference's run leaves the turn's state alone.
    auto shared = std::make_shared<PronunciationAssessor::Assessment>(std::move(assessment));
    m_s.turn->assessPhones(
        reference, classesOf(learner), *m_s.models,
        [self = QPointer(this), run, shared, count = learner.size()](std::optional<Phones> phones) {
            if (!self)
                return;
            if (!phones || phones->size() != count) {
                self->publish(run, std::move(shared->words), shared->logProbs);
                return;
            }
            self->keepSelfTest(run, *phones);
            self->publish(run, PracticeSounds::softened(shared->words, *phones), shared->logProbs);
        },
        SpeakingTurn::RunState::leftAlone);
}

void PracticePipeline::keepSelfTest(const std::shared_ptr<Run> &run, const Phones &phones)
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
    const Phones sounds = PracticeSounds::soundList(results);
    // A take without sounds was not assessed: no attempt in the history, no trend.
    if (!sounds.empty() && m_s.progress)
        outcome.trend = m_s.progress->record(run->take.text.toStdString(), sounds, "practice");
    int liveOffset = 0;
    if (m_s.ribbon && run->hooks.current()) {
        // The class map does not change when the model is reloaded for the processor alone.
        if (const auto classMap = m_s.models->classMap())
            m_s.ribbon->finishLive(run->take.samples, logProbs, *classMap);
        liveOffset = m_s.ribbon->liveOffset();
    }
    outcome.markers = PracticeSounds::markers(results, liveOffset);
    Log::line(QString::asprintf("assess ok in %.2f s: ", secondsSince(*run)) + PracticeSounds::verdictList(results));
    run->setBusy(false);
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
