#include "app/package/model/ModelLoader.h"

#include <QFileInfo>

#include "app/foundation/log/Log.h"
#include "app/package/model/ModelContract.h"
#include "app/package/model/ModelPreparation.h"
#include "app/package/model/ModelWorker.h"
#include "app/package/model/PackageLexicon.h"
#include "app/package/model/PhonemeVocabulary.h"

namespace quendal {

ModelLoader::ModelLoader(PackageFolder folder, LearnLanguage language, std::shared_ptr<PhonemeModelRuntime> runtime,
                         ReferenceSource &references, SerialQueue &worker, QObject *parent)
    : QObject(parent), m_folder(std::move(folder)), m_language(language), m_runtime(std::move(runtime)),
      m_references(references), m_worker(worker)
{
}

ModelLoader::~ModelLoader() = default;

// --- Requests

void ModelLoader::install(qint64 version, bool recompile)
{
    enqueue([this, version, recompile](Finished finished) { runInstall(version, recompile, std::move(finished)); });
}

void ModelLoader::load(bool reload)
{
    enqueue([this, reload](Finished finished) { runLoad(reload, std::move(finished)); });
}

void ModelLoader::reloadCPUOnly(std::function<void(bool)> done)
{
    if (m_cpuOnly) {
        done(false);
        return;
    }
    m_cpuOnly = true;
    emit cpuOnlyChanged();
    Log::line(QStringLiteral("reloading model CPU only"));
    enqueue([this, done = std::move(done)](Finished finished) {
        runLoad(true, [done, finished = std::move(finished)](bool ready) {
            finished(ready);
            done(ready);
        });
    });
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
    Request request = std::move(m_waiting.front());
    m_waiting.pop_front();
    request([this](bool) { startNext(); });
}

// --- Steps

void ModelLoader::runInstall(qint64 version, bool recompile, Finished finished)
{
    emit compiling();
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
    if (!recompile && QFileInfo::exists(preparedModelPath())) {
        recordThenLoad();
        return;
    }

    const QString failureLine = QStringLiteral("package: preparing the model failed: ");
    int classCount = 0;
    try {
        // The probe checks the model's classes against the vocabulary it ships with.
        classCount = static_cast<int>(PhonemeVocabulary::read(m_folder.root()).size());
    } catch (const std::exception &e) {
        const QString error = QString::fromStdString(e.what());
        fail(failureLine + error, error, finished);
        return;
    }
    std::function<PreparedModelInfo()> job = [runtime = m_runtime, folder = m_folder, classCount] {
        return ModelPreparation::prepare(*runtime, folder, classCount);
    };
    ModelWorker::run<PreparedModelInfo>(
        m_worker, this, std::move(job), [this, failureLine, finished, recordThenLoad](WorkResult<PreparedModelInfo> result) {
            if (!result.ok()) {
                fail(failureLine + result.error, result.error, finished);
                return;
            }
            recordThenLoad();
        });
}

void ModelLoader::runLoad(bool reload, Finished finished)
{
    PhonemeScoring::Vocabulary vocabulary;
    try {
        vocabulary = PhonemeVocabulary::read(m_folder.root());
    } catch (const std::exception &e) {
        const QString error = QString::fromStdString(e.what());
        fail(QStringLiteral("model load FAILED: ") + error, error, finished);
        return;
    }
    m_classMap.emplace(vocabulary, m_language.rawValue().toStdString());
    emit classMapChanged();

    std::function<std::shared_ptr<const Lexicon>()> job = [folder = m_folder.root(), language = m_language] {
        return PackageLexicon::load(folder, language);
    };
    ModelWorker::run<std::shared_ptr<const Lexicon>>(
        m_worker, this, std::move(job), [this, reload, finished](WorkResult<std::shared_ptr<const Lexicon>> result) {
            m_lexicon = result.ok() ? *result.value : nullptr;
            emit lexiconChanged();
            m_references.load(m_language.directory(m_folder.root()));
            loadModel(reload, finished);
        });
}

void ModelLoader::loadModel(bool reload, Finished finished)
{
    if (m_model && !reload) {
        succeed(finished);
        return;
    }
    const ComputeUnits units = m_cpuOnly ? ComputeUnits::cpuOnly : ComputeUnits::all;
    // The class map is checked against the loaded model's columns once here, so a vocabulary
    // that does not fit the model is refused at load instead of being read out of range later.
    std::function<std::shared_ptr<const PhonemeModel>()> job = [runtime = m_runtime, file = preparedModelPath(), units,
                                                                classMap = m_classMap] {
        auto model = runtime->load(file.toStdString(), units);
        const auto probe = model->run(std::vector<float>(ModelContract::kProbeSamples, 0.0f));
        if (classMap)
            ModelContract::checkColumns(*classMap, probe.empty() ? 0 : probe.front().size());
        return model;
    };
    ModelWorker::run<std::shared_ptr<const PhonemeModel>>(
        m_worker, this, std::move(job), [this, finished](WorkResult<std::shared_ptr<const PhonemeModel>> result) {
            if (!result.ok()) {
                fail(QStringLiteral("model load FAILED: ") + result.error, result.error, finished);
                return;
            }
            m_model = std::move(*result.value);
            emit modelChanged();
            succeed(finished);
        });
}

void ModelLoader::succeed(Finished finished)
{
    emit ready();
    Log::line(QStringLiteral("model loaded (%1), lexicon %2 words, references %3")
                  .arg(m_cpuOnly ? QStringLiteral("cpuOnly") : QStringLiteral("all"))
                  .arg(m_lexicon ? static_cast<qsizetype>(m_lexicon->words.size()) : 0)
                  .arg(m_references.clipCount()));
    finished(true);
}

void ModelLoader::fail(const QString &logLine, const QString &message, Finished finished)
{
    Log::line(logLine);
    emit failed(message);
    finished(false);
}

QString ModelLoader::preparedModelPath() const { return m_folder.path(QLatin1String(PackageFolder::kPreparedModel)); }

} // namespace quendal
