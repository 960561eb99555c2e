#pragma once
// The German lexicon of the application and phoneme models prepared once into the build folder,
// as the speech benchmarks load them.
#include <filesystem>
#include <memory>

#include <QFile>
#include <QString>

#include "app/package/model/PhonemeModel.h"
#include "app/package/model/torch/TorchModelRuntime.h"
#include "core/lexicon/Lexicon.h"
#include "QuendalPaths.h"

namespace quendal::bench {

// resources/lexicon_de.json; null when it cannot be read.
inline std::shared_ptr<const Lexicon> germanLexicon()
{
    QFile file(QStringLiteral(QUENDAL_SOURCE_DIR "/resources/lexicon_de.json"));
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

} // namespace quendal::bench
