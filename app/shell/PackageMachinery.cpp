/*
 * Puts together the parts that load a language package and recognise speech with it. The order is
 * forced by a circle: the store takes its steps when it is made, the steps come from the loader,
 * and the loader's references and speech models need the store. So the loader is made first, then
 * the store, and the rest is tied to the store afterwards. The recogniser and the transcriber are
 * built later, over the finished package.
 */
#include "app/shell/PackageMachinery.h"

#include <QPointer>

#include "app/audio/QtAudioOutput.h"
#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/content/ContentFile.h"
#include "app/foundation/content/SystemSpellingWords.h"
#include "app/package/IdleTimeout.h"
#include "app/package/ModelStore.h"
#include "app/package/NetworkMonitor.h"
#include "app/package/model/ModelLoader.h"
#include "app/package/model/ModelStoreLoading.h"
#include "app/package/model/ModelWorker.h"
#include "app/speech/PackageRecognizer.h"
#include "app/speech/PackageSpeechModels.h"
#include "app/speech/PackageTranscriber.h"
#include "app/speech/UnsupportedTranscriber.h"
#include "core/vocabulary/Vocabulary.h"
#include "core/vocabulary/VocabularyFile.h"

namespace quendal {
namespace {

// The store's reference library, made once the store exists (it is the store's child).
class LibraryReferences final : public ReferenceSource {
public:
    void load(const QString &folder) override
    {
        // Null until the store has been made, and null again once the store has destroyed its
        // child; loading then does nothing.
        if (library)
            library->load(folder);
    }
    int clipCount() const override { return library ? int(library->clips().size()) : 0; }

    QPointer<ReferenceLibrary> library;
};

// What the store's steps hold; made before the store, bound to it right after.
struct Machinery {
    // The order of these members matters: they are destroyed from last to first, so the speech
    // models go before the loader they were made over, and the loader before the references it was
    // given.
    std::shared_ptr<Scheduler> scheduler;
    LibraryReferences references;
    std::unique_ptr<ModelLoader> loader;
    // The loaded package as the transcriber reads it; made once the store exists.
    std::unique_ptr<PackageSpeechModels> speech;
};

// The learning language's vocabulary entries; none when its file is missing or unreadable.
std::vector<VocabEntry> vocabularyEntries(LearnLanguage language)
{
    const std::optional<QByteArray> bytes = readContentFile(language, QStringLiteral("vocab"));
    // A missing file and one that cannot be parsed both end as an empty list, so the caller has no
    // failure to handle.
    if (!bytes)
        return {};
    try {
        std::vector<VocabEntry> entries;
        const Vocabulary vocabulary =
            VocabularyFile::read(std::string_view(bytes->constData(), std::size_t(bytes->size())), "vocab.json");
        for (const auto &[key, entry] : vocabulary.entries())
            entries.push_back(entry);
        return entries;
    } catch (const std::exception &) {
        return {};
    }
}

// A step of the loader that also keeps the machinery alive as long as the store holds it.
template <class Step> Step keeping(std::shared_ptr<Machinery> machinery, Step step)
{
    // The machinery is captured but not used: the capture alone holds it. A result of the step is
    // not passed on.
    return [machinery, step](auto &&...args) { step(std::forward<decltype(args)>(args)...); };
}

} // namespace

SpeechPackage makeModelStore(AppSettings &settings, LearnLanguage language, const PackageFolder &folder,
                             std::shared_ptr<PhonemeModelRuntime> runtime, NetworkMonitor &network,
                             ModelDownloader *downloader)
{
    ModelStore::Services services;
    services.folder = folder.root();
    services.network = &network;
    services.downloader = downloader;
    // Returns before any machinery is made, so the steps stay unset and the package carries no
    // speech models, which makeRecognizer() checks for.
    if (!runtime)
        return {std::make_shared<ModelStore>(settings, language, services)};

    auto machinery = std::make_shared<Machinery>();
    machinery->scheduler = schedulerOrDefault(nullptr);
    machinery->loader = std::make_unique<ModelLoader>(folder, language, std::move(runtime),
                                                      machinery->references, ModelWorker::queue());
    const ModelStore::Steps steps = ModelStoreLoading::steps(*machinery->loader);
    // The steps have to be in `services` before the store is made from it below.
    services.steps.loadModel = keeping(machinery, steps.loadModel);
    services.steps.compileModel = keeping(machinery, steps.compileModel);
    services.steps.prepareModel = keeping(machinery, steps.prepareModel);
    services.steps.unloadModel = keeping(machinery, steps.unloadModel);
    auto store = std::make_shared<ModelStore>(settings, language, services);
    // The process's scheduler outlives the library.
    machinery->references.library =
        new ReferenceLibrary(std::make_shared<QtAudioOutput>(), *machinery->scheduler, store.get());
    // Possible only now: the steps were taken from the loader before there was a store to bind it
    // to.
    ModelStoreLoading::bind(*store, *machinery->loader);
    machinery->speech = std::make_unique<PackageSpeechModels>(*store, *machinery->loader);
    // The speech models are handed out as a bare pointer into the machinery. The steps held by the
    // store keep it valid, so whoever uses the package must keep the store.
    return {store, machinery->speech.get(), machinery->references.library};
}

std::shared_ptr<SpeechRecognizer> makeRecognizer(const SpeechPackage &package)
{
    if (!package.store || !package.speech)
        return nullptr;
    // Copied into the function below, which can then read the vocabulary later without going back
    // to the package.
    const LearnLanguage language = package.store->language();
    auto recognizer = PackageRecognizer::over(*package.store, *package.speech, [language] { return vocabularyEntries(language); });
    // German alone gets a source of spelling words, passed as a function so that the words are not
    // fetched here.
    if (language == LearnLanguage::de)
        recognizer->setSpelling([] { return SystemSpellingWords::german(); });
    return recognizer;
}

std::shared_ptr<Transcriber> makeTranscriber(const SpeechPackage &package)
{
    // A null recogniser is turned into a transcriber that reports recognition as unsupported, so
    // callers get an object in either case.
    std::shared_ptr<SpeechRecognizer> recognizer = makeRecognizer(package);
    if (!recognizer)
        return std::make_shared<UnsupportedTranscriber>();
    // The same queue that makeModelStore() gives the loader.
    return std::make_shared<PackageTranscriber>(std::move(recognizer), ModelWorker::queue(), package.store->language());
}

} // namespace quendal
