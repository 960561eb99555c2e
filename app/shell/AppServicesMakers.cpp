/*
 * Fills in the makers that the running application builds its containers from. Most entries are
 * functions that create a new store at each call, reading the context or language at that moment,
 * so a container built after a language change gets stores for the new one. The devices, launch
 * hooks, settings objects and haptics are instead created once here and shared by the containers
 * made from the result.
 */
#include "app/shell/AppServicesMakers.h"

#include "app/audio/sentences/SentenceLibrary.h"
#include "app/foundation/content/ContentStore.h"
#include "app/foundation/devices/Haptics.h"
#include "app/foundation/settings/LaunchHooks.h"
#include "app/foundation/time/AppTime.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/stores/CustomRoadStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/StoreContext.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/package/ModelStore.h"
#include "app/package/NetworkMonitor.h"
#include "app/package/PackageFolder.h"
#include "app/road/model/RoadCatalog.h"
#include "app/road/session/screens/RoadSettings.h"
#include "app/shell/PackageMachinery.h"
#include "app/shell/SystemAudioDevices.h"
#include "app/speech/HyphenationDictionary.h"
#include "app/speech/SpeechSettings.h"

namespace quendal {
namespace {

// The settings are captured by reference, here and in the other makers, so they must outlive the
// makers.
template <class Store> AppServicesMakers::Maker<Store> withAppContext(AppSettings &settings)
{
    return [&settings] { return std::make_shared<Store>(StoreContext::app(settings)); };
}

template <class Store> AppServicesMakers::Maker<Store> withLanguage(AppSettings &settings)
{
    return [&settings] { return std::make_shared<Store>(LearnLanguage::current(settings)); };
}

} // namespace

AppServicesMakers AppServicesMakers::standard(AppSettings &settings, std::shared_ptr<PhonemeModelRuntime> runtime)
{
    AppServicesMakers makers;
    makers.settings = &settings;
    // Written out because this store takes the settings besides its context, which the template
    // does not pass.
    makers.recordingStore = [&settings] { return std::make_shared<RecordingStore>(StoreContext::app(settings), settings); };
    makers.wordListStore = withAppContext<WordListStore>(settings);
    makers.customRoadStore = withAppContext<CustomRoadStore>(settings);
    makers.roadCatalog = withLanguage<RoadCatalog>(settings);
    makers.wordProgressStore = withAppContext<WordProgressStore>(settings);
    makers.vocabularyStore = [&settings] {
        return std::make_shared<VocabularyStore>(settings, LearnLanguage::current(settings));
    };
    makers.learningStore = withAppContext<LearningStore>(settings);
    makers.contentStore = withLanguage<ContentStore>(settings);
    // One object serves both the sentence library's output and the devices maker. The functions
    // share its ownership, while a container keeps a plain pointer to it, so the makers must be
    // kept as long as their containers.
    const auto devices = std::make_shared<SystemAudioDevices>(settings);
    makers.sentenceLibrary = [devices] {
        return std::make_shared<SentenceLibrary>(devices->output(), AppTime::scheduler());
    };
    // The runtime is captured by value, so each package store made here shares the same one.
    makers.modelStore = [runtime, &settings] {
        return makeModelStore(settings, LearnLanguage::current(settings), PackageFolder::standard(), runtime,
                              NetworkMonitor::shared());
    };
    makers.transcriber = [](const SpeechPackage &package) { return makeTranscriber(package); };
    makers.devices = [devices]() -> AudioDevices & { return *devices; };
    // Made now and not in a function, which would give each container its own object and lose the
    // launch keys already used.
    makers.launch = std::make_shared<LaunchHooks>();
    makers.speechSettings = std::make_shared<SpeechSettings>(settings, nullptr);
    makers.roadSettings = std::make_shared<RoadSettings>(settings, nullptr);
    makers.haptics = std::make_shared<DeviceHaptics>(nullptr);
    // The reference return type has to be spelled out: a lambda would otherwise deduce a value
    // type instead of handing on the shared object.
    makers.network = []() -> NetworkMonitor & { return NetworkMonitor::shared(); };
    makers.syllables = []() -> SyllableSource & { return HyphenationDictionary::shared().syllables(); };
    return makers;
}

} // namespace quendal
