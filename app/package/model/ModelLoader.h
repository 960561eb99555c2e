#pragma once
// Prepares and loads what the pronunciation check needs from the installed language package:
// the phoneme model, the class map of its vocabulary, the lexicon and the reference words.
// The model store owns one per learning language, keeps its state from the signals below and
// reads the loaded parts from here.
//
// Requests run one at a time in the order made; a request made while another runs waits for
// it. Preparing, reading the lexicon and loading the model happen on the model worker; every
// other step, and every signal, on the user-interface thread, where this object lives.
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/time/Scheduler.h"
#include "app/package/PackageFolder.h"
#include "app/package/model/ModelWorker.h"
#include "app/package/model/PhonemeModelRuntime.h"
#include "app/package/model/ReferenceSource.h"
#include "core/lexicon/Lexicon.h"
#include "core/scoring/ClassMap.h"

namespace quendal {

class SerialQueue;

class ModelLoader : public QObject {
    Q_OBJECT
public:
    // The longest a preparation (with its probe) may take before it is given up.
    static constexpr std::chrono::minutes kPrepareDeadline{10};

    // `folder`: the Models folder; `worker`: the model worker (ModelWorker::queue()).
    // `references` must outlive the loader. Removes what preparations of earlier processes
    // left behind. `scheduler` times the preparation's deadline (default: the real one).
    ModelLoader(PackageFolder folder, LearnLanguage language, std::shared_ptr<PhonemeModelRuntime> runtime,
                ReferenceSource &references, SerialQueue &worker, QObject *parent = nullptr,
                std::shared_ptr<Scheduler> scheduler = nullptr, Scheduler::Duration prepareDeadline = kPrepareDeadline);
    ~ModelLoader() override;

    // --- What is loaded (each announced by its signal)
    std::shared_ptr<const PhonemeModel> model() const { return m_model; }
    const std::optional<PhonemeScoring::ClassMap> &classMap() const { return m_classMap; }
    std::shared_ptr<const Lexicon> lexicon() const { return m_lexicon; }
    // Set once by reloadCPUOnly and never cleared.
    bool cpuOnly() const { return m_cpuOnly; }
    // A request is running or waiting.
    bool isBusy() const { return m_running; }

    // --- Requests
    // Called when a request has ended, with whether everything is loaded.
    using Done = std::function<void(bool ready)>;

    // Installs the package of `version` whose files are all present: prepares the downloaded
    // model when `recompile` is set or no prepared model exists, writes the install records,
    // then loads as load(false) does. Signals compiling first; after a load that ends ready,
    // logs "package <code>: installed" and signals installed. A model whose preparation ran
    // past the deadline before (OverduePreparation) fails at once until that note is forgotten.
    void install(qint64 version, bool recompile, Done done = {});
    // Reads the vocabulary into the class map, then the lexicon and the reference words, and
    // loads the prepared model when none is loaded or `reload` is set. Ends with ready, or
    // failed (a broken vocabulary changes nothing loaded; a model that does not load, or whose
    // output lacks a column the vocabulary reads, leaves the previous model in place).
    void load(bool reload, Done done = {});
    // Prepares the downloaded model of an update (the old prepared model stays until the new
    // one is in place), loads it and then swaps model and class map together; signals neither
    // ready nor failed. On a failure everything loaded stays and `done` gets its text (empty on
    // success).
    void prepareUpdate(std::function<void(const QString &error)> done);
    // Reads the lexicon and the reference words again, keeping the model and the class map;
    // `done` gets the number of reference clips. Signals neither ready nor failed.
    void reloadContent(std::function<void(int clips)> done);
    // Once the requests before it have ended, drops the model, the class map and the lexicon
    // (the package was deleted); `done` runs then.
    void unload(std::function<void()> done);
    // Switches to the processor alone and reloads the model; `done` gets whether the model is
    // ready again. Once switched, a later call answers false at once without loading.
    void reloadCPUOnly(std::function<void(bool)> done);

signals:
    // The installation has started: the store shows compiling.
    void compiling();
    // The install records were written (or their writing failed): the package counts as
    // present, at `version`.
    void filesPresent(qint64 version);
    // A request ended with everything loaded: the store is ready.
    void ready();
    // A request failed; the store is failed(prepare, canRetry: true).
    void failed(const QString &message);
    // An installation ended ready; the store calls its onInstalled action.
    void installed();

    void modelChanged();
    void classMapChanged();
    void lexiconChanged();
    void cpuOnlyChanged();

private:
    using Finished = std::function<void(bool ready)>;
    using Request = std::function<void(Finished)>;

    void enqueue(Request request);
    // The request's end, told to the queue and then to the caller.
    static Finished ending(Finished finished, Done done);
    void startNext();
    void runInstall(qint64 version, bool recompile, Finished finished);
    void runLoad(bool reload, Finished finished);
    void loadContent(std::function<void()> then);
    void runPrepareUpdate(std::function<void(const QString &error)> finished);
    using LoadResult = WorkResult<std::shared_ptr<const PhonemeModel>>;
    // Loads the prepared model on the worker for the current compute units.
    void loadPrepared(std::function<void(LoadResult)> then);
    // Prepares the package's model on a thread of its own with the classes of `vocabulary`;
    // `then` gets the error, empty on success. A preparation past its deadline is given up
    // (it may never end): the error says so, the previous prepared model stays, and a model
    // update's mark notes it (PreparedModelMark::giveUp).
    void prepareOnWorker(const PhonemeScoring::Vocabulary &vocabulary, std::function<void(QString error)> then);
    void loadModel(bool reload, Finished finished);
    void succeed(Finished finished);
    void fail(const QString &logLine, const QString &message, Finished finished);
    QString preparedModelPath() const;
    qint64 deadlineSeconds() const;

    PackageFolder m_folder;
    LearnLanguage m_language;
    std::shared_ptr<PhonemeModelRuntime> m_runtime;
    ReferenceSource &m_references;
    SerialQueue &m_worker;

    std::shared_ptr<const PhonemeModel> m_model;
    std::optional<PhonemeScoring::ClassMap> m_classMap;
    std::shared_ptr<const Lexicon> m_lexicon;
    bool m_cpuOnly = false;

    std::deque<Request> m_waiting;
    bool m_running = false;

    std::shared_ptr<Scheduler> m_scheduler;
    Scheduler::Duration m_prepareDeadline;
    ScheduledJob m_deadline;
    // Bumped when a preparation ends or is given up: a late result of an earlier one is dropped.
    quint64 m_preparation = 0;
};

} // namespace quendal
