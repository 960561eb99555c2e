/*
 * Takes one spoken attempt from its capture through the quality gate to a model run on the worker,
 * and reports it both as the turn's state and through the caller's `done`. Capture calls are
 * passed on to m_capture, which calls back into the turn for the state, the level and the model
 * wait. assess(), assessPhones() and assessText() each wrap their work in a ModelRun and share
 * waitThenRun(), runModel() and runFailed(). m_modelWait holds at most one wait, polled through
 * the scheduler. Where a step changes the state, it does so before it calls `done`, so the caller
 * finds the new state in place.
 */
#include "app/speech/turn/SpeakingTurn.h"

#include <QPointer>

#include "app/foundation/log/Log.h"
#include "app/foundation/time/AppTime.h"
#include "app/package/model/ModelWorker.h"
#include "app/speech/turn/TurnGate.h"

namespace quendal {

namespace {

// The returned function carries its own assessor, so the worker can call it without reaching into
// the turn.
SpeakingTurn::Assess realAssess(std::shared_ptr<const PhonemeModel> model, PhonemeScoring::ClassMap classMap,
                              std::shared_ptr<const Lexicon> lexicon)
{
    PronunciationAssessor assessor(std::move(model), std::move(classMap), std::move(lexicon));
    return [assessor](const std::vector<float> &samples, const std::string &text) { return assessor.assess(samples, text); };
}

SpeakingTurn::AssessPhones realAssessPhones(std::shared_ptr<const PhonemeModel> model, PhonemeScoring::ClassMap classMap,
                                            std::shared_ptr<const Lexicon> lexicon)
{
    PronunciationAssessor assessor(std::move(model), std::move(classMap), std::move(lexicon));
    return [assessor](const std::vector<float> &samples, const std::vector<std::string> &phones) {
        return assessor.assess(samples, phones);
    };
}

// Checking and compiling can still lead to a model. Ready counts too, since isModelReady() may be
// false for a moment after the store reports it; any other state ends the wait at once.
bool worthWaitingFor(const ModelStoreState &state)
{
    using Case = ModelStoreState::Case;
    return state.is(Case::checking) || state.is(Case::compiling) || state.is(Case::ready);
}

QString yesNo(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

// The turn's single wait for a model, shared by captures and runs. The deadline is a monotonic
// time, so a change of the wall clock cannot shorten or stretch it.
struct SpeakingTurn::ModelWait {
    SpeechModels &models;
    std::function<void(bool)> done;
    std::chrono::nanoseconds deadline;
    ScheduledJob poll;
    bool cancelled = false;
};

// The loaded parts a run is made of, read afresh for every try.
struct ModelParts {
    std::shared_ptr<const PhonemeModel> model;
    PhonemeScoring::ClassMap classMap;
    std::shared_ptr<const Lexicon> lexicon;
};

// Held by a shared pointer that the wait, the worker's callback and the reload pass along, so
// `done` and the inputs survive until the last step. `job` is called again for the retry and must
// therefore leave its captured samples intact.
template <typename Result>
struct SpeakingTurn::ModelRun {
    QString text; // what the log names the run by
    SpeechModels &models;
    // The worker's job on the parts.
    std::function<std::function<Result()>(const ModelParts &)> job;
    std::function<void(std::optional<Result>)> done;
    RunState runState = RunState::told;
    // Called once the model is there, before the first try.
    std::function<void()> started = [] {};

    void finish(std::optional<Result> result)
    {
        // Emptying `done` before the call makes the answer a single one: a second finish(), even
        // from inside the callback, does nothing.
        if (auto answer = std::exchange(done, nullptr))
            answer(std::move(result));
    }
};

SpeakingTurn::SpeakingTurn(SpeakingTurnSettings settings, Services services, QObject *parent)
    : QObject(parent),
      m_settings(settings),
      // The process-wide ones live for the whole process: held without ownership.
      m_clock(services.clock ? std::move(services.clock) : AppTime::sharedClock()),
      m_scheduler(services.scheduler ? std::move(services.scheduler)
                                     : std::shared_ptr<Scheduler>(std::shared_ptr<Scheduler>(), &AppTime::scheduler())),
      m_worker(*services.worker),
      m_makeAssess(services.makeAssess ? std::move(services.makeAssess) : MakeAssess(realAssess)),
      m_makeAssessPhones(services.makeAssessPhones ? std::move(services.makeAssessPhones)
                                                   : MakeAssessPhones(realAssessPhones)),
      m_passedGate(std::move(services.passedGate)),
      // The capture lives and dies with the turn: it may hold the turn without a guard.
      m_capture(std::make_unique<SpeakingTurnCapture>(
          settings, m_clock, m_scheduler, services.microphone, std::move(services.heardChunk),
          SpeakingTurnCapture::Turn{[this] { return m_state; }, [this](State state) { setState(state); },
                                    [this](double level) { setLevel(level); },
                                    [this](bool hearing) { setHearing(hearing); }, [this] { m_take.reset(); },
                                    [this] { abandonModelWait(); }}))
{
}

// Defined here because ModelWait is incomplete in the header, and the unique pointer to it needs
// the full type to delete it.
SpeakingTurn::~SpeakingTurn() = default;

// --- Fields

static_assert(int(SpeakingTurn::CheckState::Idle) == int(SpeakCheckState::idle)
              && int(SpeakingTurn::CheckState::Listening) == int(SpeakCheckState::listening)
              && int(SpeakingTurn::CheckState::NothingHeard) == int(SpeakCheckState::nothingHeard)
              && int(SpeakingTurn::CheckState::PoorTake) == int(SpeakCheckState::poorTake));

void SpeakingTurn::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    // Hearing belongs to one stretch of listening, so a change of state ends it. The new state is
    // already stored, so a hearingChanged handler reads it, and stateChanged follows last.
    setHearing(false);
    emit stateChanged();
}

void SpeakingTurn::setHearing(bool hearing)
{
    if (m_hearing == hearing)
        return;
    m_hearing = hearing;
    emit hearingChanged();
}

void SpeakingTurn::setLevel(double level)
{
    if (m_level == level)
        return;
    m_level = level;
    emit levelChanged();
}

void SpeakingTurn::clearError()
{
    // Other states stay untouched, so dismissing an error card cannot disturb a capture or an
    // assessment in progress.
    if (m_state == State::micDenied || m_state == State::micFailed || m_state == State::checkFailed ||
        m_state == State::noModel)
        setState(State::idle);
}

void SpeakingTurn::clearCheckFailed()
{
    if (m_state == State::checkFailed)
        setState(State::idle);
}

// --- Waiting for the model

void SpeakingTurn::waitForModel(SpeechModels &models, std::function<void(bool)> done)
{
    // A model that is already there answers inside the call and leaves the state as it was,
    // without passing through preparing or idle.
    if (isModelReady(models)) {
        done(true);
        return;
    }
    // There is one slot, so an earlier wait is ended and its caller answered before the slot is
    // filled again.
    cancelModelWait();
    m_modelWait.reset(new ModelWait{models, std::move(done), m_clock->monotonic() + kModelWait, {}, false});
    // The first look happens now, so a store not worth waiting for gives noModel within this call
    // instead of after a poll step.
    pollModel();
}

void SpeakingTurn::cancelModelWait()
{
    if (!m_modelWait)
        return;
    m_modelWait->cancelled = true;
    m_modelWait->poll.cancel();
    // This looks at the model once more, so a wait cancelled just as the model became ready still
    // answers true.
    finishModelWait();
}

// Used by the capture when it gives up. Unlike cancelModelWait(), it sets no state and logs
// nothing, and it answers false without looking at the model again.
void SpeakingTurn::abandonModelWait()
{
    if (!m_modelWait)
        return;
    // Quietly: the caller gave up on the wait, the model did not fail.
    const std::unique_ptr<ModelWait> wait = std::move(m_modelWait);
    wait->poll.cancel();
    wait->done(false);
}

void SpeakingTurn::pollModel()
{
    ModelWait &wait = *m_modelWait;
    // Looks again while the model is missing, time is left and the store may still deliver. With a
    // 200 ms step and a 30 s limit that is about 150 looks at most; repeated settings of preparing
    // notify once.
    if (!isModelReady(wait.models) && m_clock->monotonic() < wait.deadline && !wait.cancelled &&
        worthWaitingFor(wait.models.state())) {
        setState(State::preparing);
        wait.poll = m_scheduler->after(kModelPoll, [this] { pollModel(); });
        return;
    }
    finishModelWait();
}

void SpeakingTurn::finishModelWait()
{
    // The wait leaves its slot before `done` runs, because the callback may start another wait,
    // which would otherwise find this one and answer it again.
    const std::unique_ptr<ModelWait> wait = std::move(m_modelWait);
    // Readiness is tested before the reason for ending, so a model that arrives together with the
    // deadline counts as success. Idle is a passing state here: the callback usually moves on to
    // listening or assessing.
    if (isModelReady(wait->models)) {
        setState(State::idle);
        wait->done(true);
        return;
    }
    setState(State::noModel);
    Log::warn(Log::Area::check, QStringLiteral("no model (store state %1)").arg(wait->models.state().text()));
    wait->done(false);
}

// --- The captures, by the turn's capture

void SpeakingTurn::waitForModelIfJudged(SpeechModels &models, std::function<void(bool)> done)
{
    // A take that is only to be heard, or recognised or scored by the screen, never reaches the
    // model; without the wait, assess() tells.
    if (!m_settings.needsModel() || !m_settings.waitsForModel()) {
        done(true);
        return;
    }
    waitForModel(models, std::move(done));
}

void SpeakingTurn::warm(std::function<void(bool)> done) { m_capture->warm(std::move(done)); }

void SpeakingTurn::listen(const QString &word, std::function<void(std::optional<std::vector<float>>)> heard)
{
    m_capture->listen(word, std::move(heard));
}

void SpeakingTurn::waitForPress() { m_capture->waitForPress(); }

void SpeakingTurn::hearRecorder() { m_capture->hearRecorder(); }

void SpeakingTurn::check(const QString &word, std::optional<Article> article, SpeechModels &models,
                         std::function<void(std::optional<Outcome>)> done)
{
    // The preparation runs at once, inside the call: the turn is there.
    m_capture->check(
        word, [this, &models](std::function<void(bool)> ready) { waitForModelIfJudged(models, std::move(ready)); },
        [self = QPointer(this), word, article, &models, done = std::move(done)](std::optional<std::vector<float>> take) {
            // No take means the capture ended early and has told its reason through the state. A
            // turn that is gone answers none as well, since nothing is left to assess with.
            if (!take || !self) {
                done(std::nullopt);
                return;
            }
            self->assess(std::move(*take), word, article, models, done);
        });
}

void SpeakingTurn::beginHold(SpeechModels &models)
{
    m_capture->beginHold(
        [this, &models](std::function<void(bool)> ready) { waitForModelIfJudged(models, std::move(ready)); });
}

void SpeakingTurn::endHold(const QString &word, std::optional<Article> article, SpeechModels &models,
                           std::function<void(std::optional<Outcome>)> done)
{
    // The capture hands back a span when the hold was armed and long enough. Otherwise it has
    // dealt with the state itself, and the caller just gets none.
    if (std::optional<std::vector<float>> span = m_capture->endHold()) {
        assess(std::move(*span), word, article, models, std::move(done));
        return;
    }
    done(std::nullopt);
}

void SpeakingTurn::stop() { m_capture->stop(); }

// --- The assessment

void SpeakingTurn::assess(std::vector<float> samples, const QString &word, std::optional<Article> article,
                        SpeechModels &models, std::function<void(std::optional<Outcome>)> done)
{
    const GatedTake gated = TurnGate::judge(samples, m_settings);
    const AudioMeasurement &measured = gated.measurement;
    // Verdict and take are stored before any exit below, so a screen can look at a refused take
    // too. The samples are copied here because the model job takes the originals.
    m_quality = gated.quality;
    m_take = Take{samples, gated};
    // These two verdicts mean there was no attempt to judge, so the learner is told nothing was
    // heard. The remaining refusals mean speech was there but badly recorded, which is poorTake.
    if (*m_quality == RecordingQuality::tooShort || *m_quality == RecordingQuality::noSpeech) {
        setState(State::nothingHeard);
        done(std::nullopt);
        return;
    }
    if (*m_quality != RecordingQuality::ok) {
        setState(State::poorTake);
        Log::info(Log::Area::check, QStringLiteral("%1 %2 (%3 s, speech %4 dBFS, noise %5 dBFS)")
                                        .arg(Log::quote(word), QString::fromStdString(std::string(caseName(*m_quality))))
                                        .arg(measured.duration, 0, 'f', 2)
                                        .arg(measured.speechLevelDBFS, 0, 'f', 1)
                                        .arg(measured.noiseFloorDBFS, 0, 'f', 1));
        done(std::nullopt);
        return;
    }
    if (m_passedGate)
        m_passedGate(*m_take);
    // A turn that needs no model ends here with an empty outcome, which says that the take passed
    // the gate and nothing about how it was spoken.
    if (!m_settings.needsModel()) {
        setState(State::done);
        done(Outcome{});
        return;
    }
    const std::string text = SpeakOutcomeRules::assessmentText(word.toStdString(), article);
    const QString quoted = Log::quote(QString::fromStdString(text));
    // The outer function runs on the UI thread and may use the turn; the one it returns runs on
    // the worker and holds copies. Keeping `parts` in it keeps the lexicon alive while the outcome
    // is worked out, even if the model is unloaded meanwhile.
    auto job = [this, samples = std::move(samples), text, word = word.toStdString(), article](const ModelParts &parts) {
        return std::function<Outcome()>([assess = m_makeAssess(parts.model, parts.classMap, parts.lexicon), samples,
                                         text, word, article, parts] {
            return SpeakOutcomeRules::outcome(assess(samples, text), word, article, *parts.lexicon, parts.classMap);
        });
    };
    // With no outcome the state is left alone, since the wait or runFailed() has already set
    // noModel or checkFailed.
    auto answer = [this, quoted, done = std::move(done)](std::optional<Outcome> outcome) {
        if (outcome) {
            setState(State::done);
            Log::info(Log::Area::check,
                      QStringLiteral("%1 %2 phones, flagged %3, incomplete %4, article %5")
                          .arg(quoted)
                          .arg(outcome->phones.size())
                          .arg(yesNo(outcome->flagged()), yesNo(outcome->incomplete),
                               outcome->heardArticle ? QString::fromLatin1(rawValue(*outcome->heardArticle))
                                                     : QStringLiteral("-")));
        }
        done(std::move(outcome));
    };
    auto run = std::make_shared<ModelRun<Outcome>>(
        ModelRun<Outcome>{QString::fromStdString(text), models, std::move(job), std::move(answer)});
    run->started = [this] { setState(State::assessing); };
    waitThenRun(std::move(run));
}

// Neither assessing nor done is set for this run. A successful one beside a capture thus goes
// unnoticed by the screen, and a caller using the turn's own state moves it on itself.
void SpeakingTurn::assessPhones(std::vector<float> samples, std::vector<std::string> phones, SpeechModels &models,
                                std::function<void(std::optional<Phones>)> done, RunState runState)
{
    auto job = [this, samples = std::move(samples), phones](const ModelParts &parts) {
        return std::function<Phones()>(
            [assess = m_makeAssessPhones(parts.model, parts.classMap, parts.lexicon), samples, phones] {
                return assess(samples, phones);
            });
    };
    QString text;
    // Joins the phones with spaces to name the run in the log; the model gets the list itself.
    for (const std::string &phone : phones)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromStdString(phone);
    auto run = std::make_shared<ModelRun<Phones>>(ModelRun<Phones>{text, models, std::move(job), std::move(done)});
    run->runState = runState;
    waitThenRun(std::move(run));
}

// The take skips the gate here, so quality() and take() keep what an earlier take left in them.
void SpeakingTurn::assessText(std::vector<float> samples, const QString &text, SpeechModels &models,
                              std::function<void(std::optional<PronunciationAssessor::Assessment>)> done)
{
    using Assessment = PronunciationAssessor::Assessment;
    auto job = [this, samples = std::move(samples), text = text.toStdString()](const ModelParts &parts) {
        return std::function<Assessment()>(
            [assess = m_makeAssess(parts.model, parts.classMap, parts.lexicon), samples, text] {
                return assess(samples, text);
            });
    };
    auto answer = [this, done = std::move(done)](std::optional<Assessment> assessment) {
        if (assessment)
            setState(State::done);
        done(std::move(assessment));
    };
    auto run = std::make_shared<ModelRun<Assessment>>(ModelRun<Assessment>{text, models, std::move(job), std::move(answer)});
    run->started = [this] { setState(State::assessing); };
    waitThenRun(std::move(run));
}

template <typename Result>
void SpeakingTurn::waitThenRun(std::shared_ptr<ModelRun<Result>> run)
{
    const auto start = [self = QPointer(this), run](bool ready) {
        // When the turn has gone during the wait, the run is dropped without an answer.
        if (!self)
            return;
        if (!ready) {
            run->finish(std::nullopt);
            return;
        }
        run->started();
        self->runModel(run, false);
    };
    const bool ready = isModelReady(run->models);
    // A run beside a capture must not take over the turn's one wait, nor its state.
    if (run->runState == RunState::leftAlone) {
        if (!ready)
            Log::warn(Log::Area::check, QStringLiteral("%1 not assessed: no model (store state %2)")
                                            .arg(Log::quote(run->text), run->models.state().text()));
        start(ready);
        return;
    }
    if (m_settings.waitsForModel()) {
        waitForModel(run->models, start);
        return;
    }
    // Without a wait nobody else reports the missing model, so the state is set here; on the
    // waiting path finishModelWait() does it.
    if (!ready)
        setState(State::noModel);
    start(ready);
}

template <typename Result>
void SpeakingTurn::runModel(std::shared_ptr<ModelRun<Result>> run, bool retry)
{
    // Handles missing parts and worker errors alike. The first failure reloads the model for the
    // processor alone and tries again with `retry` set; a failure of that second try is final, so
    // there are never more than two tries.
    auto failed = [this, run, retry](const QString &error) {
        if (retry) {
            runFailed(run, error);
            return;
        }
        Log::warn(Log::Area::check,
                  QStringLiteral("%1 assessment failed (%2) → CPU only").arg(Log::quote(run->text), error));
        // The reload may end after the turn is gone, so its callback goes by a guarded pointer.
        QPointer<SpeakingTurn> self(this);
        run->models.reloadCPUOnly([self, run, error](bool ready) {
            if (!self)
                return;
            // When the reload brings no model, the first try's error is the one reported.
            if (!ready) {
                self->runFailed(run, error);
                return;
            }
            self->runModel(run, true);
        });
    };

    // The parts are read again now: the model may have been unloaded since the take began.
    const auto model = run->models.model();
    const auto classMap = run->models.classMap();
    const auto lexicon = run->models.lexicon();
    if (!model || !classMap || !lexicon) {
        failed(QString::fromUtf8(FeatureUnsupported("the model, class map or lexicon is missing").what()));
        return;
    }
    // Built afresh for each try from the parts just read, so the retry works on the reloaded model
    // and not on the one that failed.
    std::function<Result()> job = run->job(ModelParts{model, *classMap, lexicon});
    ModelWorker::run<Result>(m_worker, this, std::move(job), [run, failed](WorkResult<Result> result) {
        if (!result.ok()) {
            failed(result.error);
            return;
        }
        run->finish(std::move(*result.value));
    });
}

template <typename Result>
void SpeakingTurn::runFailed(const std::shared_ptr<ModelRun<Result>> &run, const QString &error)
{
    if (run->runState == RunState::told) {
        // The reason is stored before the state changes, so a stateChanged handler can already
        // read runError().
        m_runError = error;
        setState(State::checkFailed);
    }
    Log::error(Log::Area::check, QStringLiteral("%1 assessment failed: %2").arg(Log::quote(run->text), error));
    run->finish(std::nullopt);
}

} // namespace quendal
