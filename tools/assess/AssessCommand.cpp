#include "AssessCommand.h"

#include <stdexcept>

#include <QString>

#include "AssessmentJson.h"
#include "PreparedModelCache.h"
#include "app/audio/AudioFile.h"
#include "app/audio/Resampler.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/package/PackageFolder.h"
#include "app/package/model/PackageLexicon.h"
#include "app/package/model/PhonemeVocabulary.h"
#include "app/package/model/PreparedModelMark.h"
#include "app/package/model/torch/TorchModelRuntime.h"
#include "app/speech/PronunciationAssessor.h"
#include "core/scoring/ClassMap.h"

namespace quendal::tools {
namespace {

constexpr int kModelRate = 16000;

} // namespace

nlohmann::ordered_json assessTake(const std::filesystem::path &soundFile, const std::string &text,
                                  const std::filesystem::path &package, const std::filesystem::path &cache)
{
    const auto audio = AudioFile::read(QString::fromStdString(soundFile.string()));
    const std::vector<float> samples = resampleMono(*audio->samples, audio->sampleRate, kModelRate);

    const QString folder = QString::fromStdString(package.string());
    const PackageFolder packageFolder(folder);
    auto lexicon = PackageLexicon::load(folder, LearnLanguage::de);
    if (!lexicon)
        throw std::runtime_error("no German lexicon could be loaded");

    // A package the app installed holds its prepared model: loaded as the app loads it, with the
    // vocabulary that belongs to it, unless the model files changed since it was prepared.
    TorchModelRuntime runtime;
    const bool installed = packageFolder.exists(QLatin1String(PackageFolder::kPreparedModel)) && !PreparedModelMark::pending(packageFolder);
    const PhonemeScoring::Vocabulary vocabulary =
        installed ? PreparedModelMark::vocabularyOfPreparedModel(packageFolder) : PhonemeVocabulary::read(folder);
    const std::filesystem::path prepared =
        installed ? package / PackageFolder::kPreparedModel
                  : PreparedModelCache::preparedModel(runtime, package / PackageFolder::kModelPackage,
                                                      static_cast<int>(vocabulary.size()), cache);

    const PronunciationAssessor assessor(runtime.load(prepared, ComputeUnits::cpuOnly),
                                         PhonemeScoring::ClassMap(vocabulary, "de"), std::move(lexicon));
    nlohmann::ordered_json out{{"text", text}, {"seconds", double(samples.size()) / kModelRate}};
    out.update(assessmentJson(assessor.assess(samples, text)));
    return out;
}

} // namespace quendal::tools
