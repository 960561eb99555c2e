#pragma once
// What the speech tests on the real libtorch runtime share: a package model prepared and loaded
// as installing does, the shipped German lexicon and a German espeak-ng voice.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "app/audio/voice/EspeakLibrary.h"
#include "app/package/model/torch/TorchModelRuntime.h"
#include "core/lexicon/Lexicon.h"

namespace quendal::testing {

// The built-in German model's folder (trained into tools/model/german/, not committed).
inline std::filesystem::path builtInModelFolder() { return std::filesystem::path(QUENDAL_SOURCE_DIR) / "tools/model/german"; }

// Why the tests of the built-in model cannot run here (its file or espeak-ng is missing), or none.
inline std::optional<std::string> builtInModelMissing()
{
    const std::filesystem::path modelFile = builtInModelFolder() / "PhonemeRecognizer.pt";
    if (!std::filesystem::exists(modelFile))
        return "the built-in model " + modelFile.string() + " is missing (tools/model/train_phoneme_model.py makes it)";
    if (!EspeakLibrary::isAvailable())
        return "libespeak-ng or its data is not installed";
    return std::nullopt;
}

// Prepares a TorchScript model into the temporary folder, as installing a package does, and loads it.
inline std::shared_ptr<const PhonemeModel> preparedModel(const std::filesystem::path &packageFile, int classCount,
                                                         const QTemporaryDir &dir)
{
    TorchModelRuntime runtime;
    const std::filesystem::path prepared = std::filesystem::path(dir.path().toStdString()) / "prepared.pt";
    runtime.prepare(packageFile, prepared, classCount);
    return runtime.load(prepared, ComputeUnits::all);
}

// resources/lexicon_de.json; throws when it cannot be read or decoded.
inline std::shared_ptr<const Lexicon> shippedGermanLexicon()
{
    QFile file(QStringLiteral(QUENDAL_SOURCE_DIR "/resources/lexicon_de.json"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("resources/lexicon_de.json cannot be read");
    const QByteArray bytes = file.readAll();
    return std::make_shared<const Lexicon>(
        Lexicon::decode(std::string_view(bytes.constData(), std::size_t(bytes.size())), "lexicon_de.json"));
}

// The first German espeak-ng voice; empty when there is none.
inline std::string germanEspeakVoice()
{
    for (const auto &v : EspeakLibrary::voices())
        if (v.language.startsWith(QLatin1String("de")))
            return v.identifier.toStdString();
    return {};
}

} // namespace quendal::testing
