#pragma once
// The German lexicon of the application and phoneme models prepared once into the build folder,
// as the speech benchmarks load them.
#include <filesystem>
#include <memory>
#include <stdexcept>

#include <QFile>
#include <QString>

#include "app/package/model/PhonemeModel.h"
#include "app/package/model/PhonemeVocabulary.h"
#include "app/package/model/torch/TorchModelRuntime.h"
#include "app/package/model/torch/TorchThreads.h"
#include "core/lexicon/Lexicon.h"
#include "core/scoring/ClassMap.h"
#include "QuendalPaths.h"

namespace quendal::bench {

// resources/lexicon_de.json; null when it cannot be read.
inline std::shared_ptr<const Lexicon> germanLexicon()
{
    QFile file(QString::fromUtf8(QUENDAL_SOURCE_DIR) + QStringLiteral("/resources/lexicon_de.json"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    return std::make_shared<const Lexicon>(
        Lexicon::decode(std::string_view(bytes.constData(), std::size_t(bytes.size())), "lexicon_de.json"));
}

// Prepares `packageFile` once into `prepared` (as installing does) and loads it.
inline std::shared_ptr<const PhonemeModel> preparedModel(TorchModelRuntime &runtime,
                                                         const std::filesystem::path &packageFile,
                                                         const std::filesystem::path &prepared, int classCount)
{
    if (!std::filesystem::exists(prepared)) {
        std::filesystem::create_directories(prepared.parent_path());
        const std::filesystem::path temporary = prepared.string() + ".new";
        runtime.prepare(packageFile, temporary, classCount);
        std::filesystem::rename(temporary, prepared);
    }
    return runtime.load(prepared, ComputeUnits::all);
}

// The built-in German model (tools/model/german/) prepared once into `benchModels` as installing
// prepares it and loaded as the app loads it, with its class map and the German lexicon. Throws
// when a part is missing.
struct BuiltIn {
    std::shared_ptr<const PhonemeModel> model;
    PhonemeScoring::ClassMap classMap;
    std::shared_ptr<const Lexicon> lexicon;
    std::filesystem::path prepared;
};

inline std::filesystem::path builtInFolder() { return std::filesystem::path(QUENDAL_SOURCE_DIR) / "tools/model/german"; }

inline int builtInClassCount()
{
    return int(PhonemeVocabulary::read(QString::fromStdString(builtInFolder().string())).size());
}

inline BuiltIn builtInModel(TorchModelRuntime &runtime, const std::filesystem::path &benchModels)
{
    const std::filesystem::path model = builtInFolder() / "PhonemeRecognizer.pt";
    auto lexicon = germanLexicon();
    if (!std::filesystem::exists(model) || !lexicon)
        throw std::runtime_error("the built-in model tools/model/german/PhonemeRecognizer.pt is missing");
    const auto vocabulary = PhonemeVocabulary::read(QString::fromStdString(builtInFolder().string()));
    const std::filesystem::path prepared = benchModels / "builtin.prepared.pt";
    return {preparedModel(runtime, model, prepared, int(vocabulary.size())), PhonemeScoring::ClassMap(vocabulary, "de"),
            std::move(lexicon), prepared};
}

// The built-in model as the app runs it (threads 0: the counts its load chose); loaded again to
// choose at every run between one thread and -threads (threads < 0); or loaded again without
// counts of its own, its runs on `threads` (the count of the thread that runs them, set here for
// the calling thread and for threads whose first run comes later).
inline std::shared_ptr<const PhonemeModel> builtInAtThreads(const BuiltIn &builtIn, int threads)
{
    if (threads == 0)
        return builtIn.model;
    if (threads < 0)
        return TorchModelRuntime::loadChoosing(builtIn.prepared, -threads);
    auto model = TorchModelRuntime::loadCold(builtIn.prepared);
    TorchThreads::use(threads);
    // The runs that profile and optimise it, as the app's warm-up makes them.
    const std::vector<float> second(16000, 0.0f);
    model->run(second);
    model->run(second);
    return model;
}

} // namespace quendal::bench
