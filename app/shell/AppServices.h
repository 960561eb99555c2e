#pragma once
// The service container: one object per generation holding every store and service the screens
// work with. Built at start; built again from the previous container when new package content
// has arrived (the package store and the transcriber are kept, everything else is new); built
// anew with nothing kept when the learning language changes. Its members are set once by the
// constructor; it has no other behaviour. UI thread only.
#include <memory>

#include <QtGlobal>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "app/shell/AppServicesMakers.h"

namespace quendal {

class AppServicesView;
class AppSettings;
class FreeSpeechEnvironment;
class Haptics;
class LearnEnvironment;
class RoadEnvironment;
class WordsEnvironment;
class PlayEnvironment;
class RaceEnvironment;
class Readiness;
class RoadSettings;
class SpeechSettings;
class SyllableSource;

class AppServices final {
public:
    // Makes the nine stores in their fixed order, takes the next serial, keeps or makes the
    // package store and transcriber, makes the readiness (which points the store's and the
    // network monitor's callbacks at itself), gives the vocabulary the word list as its source
    // of own words, and points the sentence library at the learning language's folder.
    AppServices(const AppServices *previous, const AppServicesMakers &makers);
    ~AppServices();

    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    // The generation: 1 for the first container of a launch, one more for every later one.
    qint64 serial() const { return m_serial; }
    // The learning language the container was built for.
    LearnLanguage language() const { return m_language; }

    const std::shared_ptr<RecordingStore> &store() const { return m_store; }
    const std::shared_ptr<ModelStore> &models() const { return m_package.store; }
    // The package store with the speech models loaded from it and its reference library.
    const SpeechPackage &package() const { return m_package; }
    const std::shared_ptr<WordListStore> &wordList() const { return m_wordList; }
    const std::shared_ptr<CustomRoadStore> &customRoads() const { return m_customRoads; }
    const std::shared_ptr<RoadCatalog> &catalog() const { return m_catalog; }
    const std::shared_ptr<WordProgressStore> &wordProgress() const { return m_wordProgress; }
    const std::shared_ptr<VocabularyStore> &vocabulary() const { return m_vocabulary; }
    const std::shared_ptr<LearningStore> &learning() const { return m_learning; }
    const std::shared_ptr<ContentStore> &content() const { return m_content; }
    const std::shared_ptr<SentenceLibrary> &sentences() const { return m_sentences; }
    const std::shared_ptr<Transcriber> &speech() const { return m_speech; }
    const std::shared_ptr<Readiness> &readiness() const { return m_readiness; }
    // The learner's settings for the container's language.
    LearnerSettings learner() const { return LearnerSettings(*m_settings, m_language); }
    // Microphones, speakers, voices and the translator: the process's, the same in every container.
    AudioDevices &devices() const { return *m_devices; }
    // Written syllables for every screen: the process's one source, the same in every container.
    SyllableSource &syllables() const { return *m_syllables; }

    // The settings store: the run's one, the same in every container.
    AppSettings &settings() const { return *m_settings; }
    // The learner's speaking and listening settings: the run's one object, the same in every container.
    SpeechSettings &speechSettings() const { return *m_speechSettings; }
    // The sound road's settings: the run's one object, the same in every container.
    RoadSettings &roadSettings() const { return *m_roadSettings; }
    // The touch feedback: the run's one object, the same in every container.
    Haptics &haptics() const { return *m_haptics; }

    // Which launch keys have opened their screen in this run, shared by the run's containers.
    LaunchHooks &launch() const { return *m_launch; }

    // What the Words, Progress and Speak tabs and the welcome are handed.
    WordsEnvironment &words() const { return *m_words; }
    // What the Play tab is handed.
    PlayEnvironment &play() const { return *m_play; }
    // What the road's play screen is handed.
    RoadEnvironment &road() const { return *m_road; }
    // What the free speech screen works with (the Speak tab's stores hand it on).
    FreeSpeechEnvironment &freeSpeech() const { return *m_freeSpeech; }

    // What the Learn tab is handed.
    LearnEnvironment &learn() const { return *m_learn; }

    // What the error centre reads of this container: the same object for its whole life, so
    // attaching it again changes nothing.
    const std::shared_ptr<AppServicesView> &errorCenterView() const { return m_errorView; }

    // The serial the next container will take.
    static qint64 nextSerial();

private:
    qint64 m_serial = 0;
    LearnLanguage m_language = LearnLanguage::de;
    std::shared_ptr<RecordingStore> m_store;
    std::shared_ptr<WordListStore> m_wordList;
    std::shared_ptr<CustomRoadStore> m_customRoads;
    std::shared_ptr<RoadCatalog> m_catalog;
    std::shared_ptr<WordProgressStore> m_wordProgress;
    std::shared_ptr<VocabularyStore> m_vocabulary;
    std::shared_ptr<LearningStore> m_learning;
    std::shared_ptr<ContentStore> m_content;
    std::shared_ptr<SentenceLibrary> m_sentences;
    SpeechPackage m_package;
    std::shared_ptr<Transcriber> m_speech;
    // Declared after the store and the transcriber it reads: it goes first.
    std::shared_ptr<Readiness> m_readiness;
    std::shared_ptr<AppServicesView> m_errorView;
    std::shared_ptr<LaunchHooks> m_launch;
    std::shared_ptr<SpeechSettings> m_speechSettings;
    std::shared_ptr<RoadSettings> m_roadSettings;
    std::shared_ptr<Haptics> m_haptics;
    // Declared after every member they refer to: they go first (the Words environment refers to
    // the Learn environment, the Learn environment's lesson roads to the road environment).
    std::unique_ptr<FreeSpeechEnvironment> m_freeSpeech;
    std::unique_ptr<RoadEnvironment> m_road;
    std::unique_ptr<LearnEnvironment> m_learn;
    std::unique_ptr<WordsEnvironment> m_words;
    std::unique_ptr<PlayEnvironment> m_play;
    // The race screens' environment, which the Play tab hands on.
    std::unique_ptr<RaceEnvironment> m_race;
    SyllableSource *m_syllables = nullptr;
    AppSettings *m_settings = nullptr;
    AudioDevices *m_devices = nullptr;
};

} // namespace quendal
