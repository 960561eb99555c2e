#include "AssessCommand.h"

#include <future>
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
#include "app/package/model/torch/TorchThreads.h"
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
    // The model takes longest to load: the lexicon is read on a thread of its own meanwhile.
    // The model loads and runs on this thread (thread counts are the calling thread's).
    auto lexicon = std::async(std::launch::async, [folder] { return PackageLexicon::load(folder, LearnLanguage::de); });

    // A package the app installed holds its prepared model: loaded as the app loads it, with the
    // vocabulary that belongs to it, unless the model files changed since it was prepared.
    const bool installed = packageFolder.exists(QLatin1String(PackageFolder::kPreparedModel)) && !PreparedModelMark::pending(packageFolder);
    // Only the take runs then, on one thread (below): fixed before the runtime first sizes
    // libtorch's thread pools for more, which costs tens of milliseconds.
    if (installed)
        TorchThreads::configure(1);
    TorchModelRuntime runtime;
    const PhonemeScoring::Vocabulary vocabulary =
        installed ? PreparedModelMark::vocabularyOfPreparedModel(packageFolder) : PhonemeVocabulary::read(folder);
    const std::filesystem::path prepared =
        installed ? package / PackageFolder::kPreparedModel
                  : PreparedModelCache::preparedModel(runtime, package / PackageFolder::kModelPackage,
                                                      static_cast<int>(vocabulary.size()), cache);
    // One take is run once: the warm-up that readies the app's later takes and measures the
    // thread count would cost more than it saves. One thread, as the warm-up chooses for the
    // built-in model and as a busy processor favours.
    TorchThreads::use(1);
    auto model = TorchModelRuntime::loadCold(prepared);

    auto loadedLexicon = lexicon.get();
    if (!loadedLexicon)
        throw std::runtime_error("no German lexicon could be loaded");
    const PronunciationAssessor assessor(std::move(model), PhonemeScoring::ClassMap(vocabulary, "de"), std::move(loadedLexicon));
    nlohmann::ordered_json out{{"text", text}, {"seconds", double(samples.size()) / kModelRate}};
    out.update(assessmentJson(assessor.assess(samples, text)));
    return out;
}

} // namespace quendal::tools
