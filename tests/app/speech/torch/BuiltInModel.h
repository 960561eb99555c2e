#pragma once
// The built-in German model (trained into tools/model/german/) and espeak-ng renderings of
// German phones (support/EspeakTakes.h), for the tests that run the real model.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/package/model/PhonemeVocabulary.h"
#include "app/package/model/torch/TorchModelRuntime.h"
#include "core/lexicon/Lexicon.h"
#include "core/scoring/ClassMap.h"
#include "support/EspeakTakes.h"
#include "QuendalPaths.h"

namespace quendal::testing {

inline std::filesystem::path builtInModelFolder() { return std::filesystem::path(QUENDAL_SOURCE_DIR) / "tools/model/german"; }
inline std::filesystem::path builtInModelFile() { return builtInModelFolder() / "PhonemeRecognizer.pt"; }

// Why the built-in model cannot run here, or none.
inline std::optional<std::string> builtInModelMissing()
{
    if (std::filesystem::exists(builtInModelFile()))
        return std::nullopt;
    return "the built-in model " + builtInModelFile().string() + " is missing (tools/model/train_phoneme_model.py makes it)";
}

// Prepares a TorchScript model into a temporary folder, as installing a package does, and loads it.
inline std::shared_ptr<const PhonemeModel> preparedModel(const std::filesystem::path &packageFile, int classCount,
                                                         const QTemporaryDir &dir)
{
    TorchModelRuntime runtime;
    const std::filesystem::path prepared = std::filesystem::path(dir.path().toStdString()) / "prepared.pt";
    runtime.prepare(packageFile, prepared, classCount);
    return runtime.load(prepared, ComputeUnits::all);
}

// The application's German lexicon.
inline std::shared_ptr<const Lexicon> germanLexicon()
{
    QFile file(QString::fromUtf8(QUENDAL_SOURCE_DIR) + QStringLiteral("/resources/lexicon_de.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    return std::make_shared<const Lexicon>(
        Lexicon::decode(std::string_view(bytes.constData(), std::size_t(bytes.size())), "lexicon_de.json"));
}

// The built-in model with its class map, prepared into `dir`, and the German lexicon.
struct BuiltInModel {
    std::shared_ptr<const PhonemeModel> model;
    PhonemeScoring::ClassMap classMap;
    std::shared_ptr<const Lexicon> lexicon;
};

inline BuiltInModel loadBuiltInModel(const QTemporaryDir &dir)
{
    const auto vocabulary = PhonemeVocabulary::read(QString::fromStdString(builtInModelFolder().string()));
    return {preparedModel(builtInModelFile(), int(vocabulary.size()), dir), PhonemeScoring::ClassMap(vocabulary, "de"),
            germanLexicon()};
}

} // namespace quendal::testing
