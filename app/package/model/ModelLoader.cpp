/*
 * Brings a language package from files on disk to a model, class map, lexicon and reference clips
 * in memory. Requests wait in a queue and run one at a time; each gets a callback that starts the
 * next, so a path that skipped it would stall the rest. An install prepares the model on a
 * detached worker under a deadline, records the version and then joins the load path: class map,
 * lexicon and references, model. A silent update prepares the same way but swaps the model in
 * without the install and load signals.
 */
#include "app/package/model/ModelLoader.h"

#include <QFileInfo>

#include "app/foundation/log/Log.h"
#include "app/package/IdleTimeout.h"
#include "app/package/model/ModelContract.h"
#include "app/package/model/ModelPreparation.h"
#include "app/package/model/ModelWorker.h"
#include "app/package/model/OverduePreparation.h"
#include "app/package/model/PackageLexicon.h"
#include "app/package/model/PhonemeVocabulary.h"
#include "app/package/model/PreparedModelMark.h"

namespace quendal {

ModelLoader::ModelLoader(PackageFolder folder, LearnLanguage language, std::shared_ptr<PhonemeModelRuntime> runtime,
                         ReferenceSource &references, SerialQueue &worker, QObject *parent,
                         std::shared_ptr<Scheduler> scheduler, Scheduler::Duration prepareDeadline)
    : QObject(parent), m_folder(std::move(folder)), m_language(language), m_runtime(std::move(runtime)),
      m_references(references), m_worker(worker), m_scheduler(schedulerOrDefault(std::move(scheduler))),
      m_prepareDeadline(prepareDeadline)
{
    // Runs before a request can be queued, so it cannot touch the output of a preparation started
    // by this loader.
    ModelPreparation::removeLeftovers(m_folder);
}

ModelLoader::~ModelLoader() = default;

// --- Requests

void ModelLoader::install(qint64 version, bool recompile, Done done)
{
    enqueue([this, version, recompile, done](Finished finished) {
        runInstall(version, recompile, ending(std::move(finished), done));
    });
}

void ModelLoader::load(bool reload, Done done)
{
    enqueue([this, reload, done](Finished finished) { runLoad(reload, ending(std::move(finished), done)); });
}

void ModelLoader::prepareUpdate(std::function<void(const QString &)> done)
{
    // An empty error string means success throughout the update path.
    enqueue([this, done](Finished finished) {
        runPrepareUpdate([finished = std::move(finished), done](const QString &error) {
            finished(error.isEmpty());
            if (done)
                done(error);
        });
    });
}

void ModelLoader::reloadContent(std::function<void(int)> done)
{
    enqueue([this, done](Finished finished) {
        loadContent([this, done, finished] {
            // Counted before `finished`, which may already start the next request and change the
            // references.
            const int clips = m_references.clipCount();
            finished(true);
            done(clips);
        });
    });
}

// Queued like the loads, so a load that is still running cannot fill the members again afterwards.
// Each member is cleared before its signal, so a slot reads the empty value. The references keep
// their clips.
void ModelLoader::unload(std::function<void()> done)
{
    enqueue([this, done](Finished finished) {
        m_model.reset();
        emit modelChanged();
        m_classMap.reset();
        emit classMapChanged();
        m_lexicon.reset();
        emit lexiconChanged();
        finished(false);
        if (done)
            done();
    });
}

void ModelLoader::reloadCPUOnly(std::function<void(bool)> done)
{
    if (m_cpuOnly) {
        done(false);
        return;
    }
    // Set at once rather than inside the request, so loads already waiting use the CPU too.
    // Nothing here sets it back, which is why a second call answers false without queueing. The
    // reload must be forced, or loadModel would keep the model it has.
    m_cpuOnly = true;
    emit cpuOnlyChanged();
    Log::line(QStringLiteral("reloading model CPU only"));
    enqueue([this, done = std::move(done)](Finished finished) { runLoad(true, ending(std::move(finished), done)); });
}

// The queue moves on before the caller hears: when `done` runs, the next waiting request has
// already begun, up to its first asynchronous step.
ModelLoader::Finished ModelLoader::ending(Finished finished, Done done)
{
    return [finished = std::move(finished), done = std::move(done)](bool ready) {
        finished(ready);
        if (done)
            done(ready);
    };
}

void ModelLoader::enqueue(Request request)
{
    m_waiting.push_back(std::move(request));
    if (!m_running)
        startNext();
}

void ModelLoader::startNext()
{
    if (m_waiting.empty()) {
        m_running = false;
        return;
    }
    m_running = true;
    // Taken off the queue before it runs, because a request may finish synchronously and re-enter
    // startNext. m_running stays true meanwhile, so a request enqueued from inside another is only
    // appended.
    Request request = std::move(m_waiting.front());
    m_waiting.pop_front();
    request([this](bool) { startNext(); });
}

// --- Steps

void ModelLoader::runInstall(qint64 version, bool recompile, Finished finished)
{
    emit compiling();
    // Reached only with a prepared model in place, so a failed preparation leaves no new record. A
    // load that fails afterwards does not take the record back; it only withholds `installed`.
    auto recordThenLoad = [this, version, finished] {
        m_folder.writeInstalled(version, m_language);
        emit filesPresent(version);
        runLoad(false, [this, finished](bool ready) {
            if (ready) {
                Log::line(QStringLiteral("package %1: installed").arg(m_language.rawValue()));
                emit installed();
            }
            finished(ready);
        });
    };
    // A prepared model older than the model files is prepared again whatever was asked.
    if (!recompile && QFileInfo::exists(preparedModelPath()) && !PreparedModelMark::pending(m_folder)) {
        recordThenLoad();
        return;
    }

    const QString failureLine = QStringLiteral("package: preparing the model failed: ");
    // A preparation that ran past its deadline leaves a note, and an install stops here instead of
    // spending that time again. runPrepareUpdate does not ask for the note.
    if (OverduePreparation::applies(m_folder)) {
        fail(failureLine + QStringLiteral("not tried again: preparing took longer than %1 s before").arg(deadlineSeconds()),
             QStringLiteral("preparing took longer than %1 s before").arg(deadlineSeconds()), finished);
        return;
    }
    PhonemeScoring::Vocabulary vocabulary;
    try {
        // The probe checks the model's classes against the vocabulary it ships with.
        vocabulary = PhonemeVocabulary::read(m_folder.root());
    } catch (const std::exception &e) {
        const QString error = QString::fromStdString(e.what());
        fail(failureLine + error, error, finished);
        return;
    }
    prepareOnWorker(vocabulary, [this, failureLine, finished, recordThenLoad](const QString &error) {
        if (!error.isEmpty()) {
            fail(failureLine + error, error, finished);
            return;
        }
        recordThenLoad();
    });
}

void ModelLoader::prepareOnWorker(const PhonemeScoring::Vocabulary &vocabulary, std::function<void(QString)> then)
{
    // The number settles the race between result and deadline: whichever comes first raises it,
    // and the other then finds a mismatch and returns, so `then` runs once. Started as 5, a
    // deadline raises it to 6, and a late result still carrying 5 is ignored. Both callbacks must
    // run on the loader's thread, as the counter has no lock.
    const quint64 preparation = ++m_preparation;
    auto abandon = std::make_shared<ModelPreparation::Abandon>();
    // The job holds copies and a share of the abandon flag, not `this`, since it may still be
    // running when the loader is gone.
    std::function<PreparedModelInfo()> job = [runtime = m_runtime, folder = m_folder, classCount = int(vocabulary.size()),
                                              abandon] {
        return ModelPreparation::prepare(*runtime, folder, classCount, abandon.get());
    };
    // Kept off m_worker, where an overdue preparation would hold up the content and model loads
    // queued behind it.
    ModelWorker::runDetached<PreparedModelInfo>(this, std::move(job), [this, preparation, then](WorkResult<PreparedModelInfo> result) {
        if (preparation != m_preparation)
            return;
        ++m_preparation;
        // Cancelled before `then`, which may start the next request and with it a new deadline.
        m_deadline.cancel();
        if (result.ok()) {
            PreparedModelMark::remove(m_folder); // the new prepared model matches the files
            OverduePreparation::forget(m_folder);
        }
        then(result.ok() ? QString() : result.error);
    });
    m_deadline = m_scheduler->after(m_prepareDeadline, [this, preparation, abandon, then] {
        if (preparation != m_preparation)
            return;
        ++m_preparation;
        // This only signals the job. The queue goes on without waiting for it to stop.
        abandon->abandon();
        PreparedModelMark::giveUp(m_folder);
        OverduePreparation::note(m_folder);
        then(QStringLiteral("preparing took longer than %1 s").arg(deadlineSeconds()));
    });
}

void ModelLoader::runPrepareUpdate(std::function<void(const QString &)> finished)
{
    const QString failureLine = QStringLiteral("silent update: preparing the model failed: ");
    PhonemeScoring::Vocabulary vocabulary;
    try {
        vocabulary = PhonemeVocabulary::read(m_folder.root());
    } catch (const std::exception &e) {
        const QString error = QString::fromStdString(e.what());
        Log::line(failureLine + error);
        finished(error);
        return;
    }
    // Until the new model has loaded, the old one stays in use; failures go to the log and the
    // caller, not to `failed`.
    prepareOnWorker(vocabulary, [this, vocabulary, failureLine, finished](const QString &error) {
        if (!error.isEmpty()) {
            Log::line(failureLine + error);
            finished(error);
            return;
        }
        loadPrepared([this, vocabulary, finished](LoadResult result) {
            if (!result.ok()) {
                // The new pair is on disk and loads at the next start; the old pair stays.
                Log::line(QStringLiteral("model load FAILED: ") + result.error);
                finished(result.error);
                return;
            }
            // Both are replaced before either signal, so a slot on modelChanged already finds the
            // class map that belongs to the new model.
            m_model = std::move(*result.value);
            m_classMap.emplace(vocabulary, m_language.rawValue().toStdString());
            emit modelChanged();
            emit classMapChanged();
            Log::line(QStringLiteral("silent update: new model loaded"));
            finished(QString());
        });
    });
}

void ModelLoader::runLoad(bool reload, Finished finished)
{
    PhonemeScoring::Vocabulary vocabulary;
    try {
        // The preparing paths read the package's own vocabulary; here it must be the one belonging
        // to the prepared model, because that model is what gets loaded.
        vocabulary = PreparedModelMark::vocabularyOfPreparedModel(m_folder);
    } catch (const std::exception &e) {
        const QString error = QString::fromStdString(e.what());
        fail(QStringLiteral("model load FAILED: ") + error, error, finished);
        return;
    }
    // Must be set before loadModel, whose job takes its own copy for the column check.
    m_classMap.emplace(vocabulary, m_language.rawValue().toStdString());
    emit classMapChanged();
    loadContent([this, reload, finished] { loadModel(reload, finished); });
}

void ModelLoader::loadContent(std::function<void()> then)
{
    std::function<std::shared_ptr<const Lexicon>()> job = [folder = m_folder.root(), language = m_language] {
        return PackageLexicon::load(folder, language);
    };
    ModelWorker::run<std::shared_ptr<const Lexicon>>(
        m_worker, this, std::move(job), [this, then](WorkResult<std::shared_ptr<const Lexicon>> result) {
            // An unreadable lexicon does not fail the load: it becomes null, the references and
            // the model still follow, and the log line in succeed reports 0 words.
            m_lexicon = result.ok() ? *result.value : nullptr;
            emit lexiconChanged();
            m_references.load(m_language.directory(m_folder.root()));
            then();
        });
}

void ModelLoader::loadModel(bool reload, Finished finished)
{
    // A model already held counts as a success and `ready` is emitted again, without a new probe.
    if (m_model && !reload) {
        succeed(finished);
        return;
    }
    loadPrepared([this, finished](LoadResult result) {
        if (!result.ok()) {
            fail(QStringLiteral("model load FAILED: ") + result.error, result.error, finished);
            return;
        }
        m_model = std::move(*result.value);
        emit modelChanged();
        succeed(finished);
    });
}

void ModelLoader::loadPrepared(std::function<void(LoadResult)> then)
{
    const ComputeUnits units = m_cpuOnly ? ComputeUnits::cpuOnly : ComputeUnits::all;
    // The class map is checked against the loaded model's columns once here, so a vocabulary
    // that does not fit the model is refused at load instead of being read out of range later.
    std::function<std::shared_ptr<const PhonemeModel>()> job = [runtime = m_runtime, file = preparedModelPath(), units,
                                                                classMap = m_classMap] {
        auto model = runtime->load(file.toStdString(), units);
        // One second of silence, 16000 samples or about 50 frames, shows that the model runs at
        // all before it is handed out.
        const auto probe = model->run(std::vector<float>(ModelContract::kProbeSamples, 0.0f));
        for (const auto &row : probe)
            ModelContract::checkFinite(row);
        // A probe without frames counts as 0 columns and is refused, as the blank alone needs one.
        // With blank 0 and 41 as the highest mapped token, 42 columns are needed.
        if (classMap)
            ModelContract::checkColumns(*classMap, probe.empty() ? 0 : probe.front().size());
        return model;
    };
    ModelWorker::run<std::shared_ptr<const PhonemeModel>>(m_worker, this, std::move(job), std::move(then));
}

void ModelLoader::succeed(Finished finished)
{
    // Emitted before `finished`, so slots see this request's outcome before the next request sends
    // signals of its own.
    emit ready();
    Log::line(QStringLiteral("model loaded (%1), lexicon %2 words, references %3")
                  .arg(m_cpuOnly ? QStringLiteral("cpuOnly") : QStringLiteral("all"))
                  .arg(m_lexicon ? static_cast<qsizetype>(m_lexicon->words.size()) : 0)
                  .arg(m_references.clipCount()));
    finished(true);
}

// The log gets the line with its context, the slots of `failed` the bare message. The queue is
// released last, as in succeed.
void ModelLoader::fail(const QString &logLine, const QString &message, Finished finished)
{
    Log::line(logLine);
    emit failed(message);
    finished(false);
}

qint64 ModelLoader::deadlineSeconds() const
{
    // Rounds down, for the messages only: 90.5 s reads as 90.
    return std::chrono::duration_cast<std::chrono::seconds>(m_prepareDeadline).count();
}

QString ModelLoader::preparedModelPath() const { return m_folder.path(QLatin1String(PackageFolder::kPreparedModel)); }

} // namespace quendal
