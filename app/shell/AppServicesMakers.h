#pragma once
// How a service container makes each of its members. Each maker takes nothing: it reads the
// settings it needs (the learning language among them) and its own files when it is called.
// The standard makers build the real stores and services; tests wrap or replace single makers.
#include <functional>
#include <memory>

#include "app/speech/SpeechPackage.h"

namespace quendal {

class AppSettings;
class AudioDevices;
class ContentStore;
class LaunchHooks;
class CustomRoadStore;
class Haptics;
class LearningStore;
class ModelStore;
class NetworkMonitor;
class PhonemeModelRuntime;
class RecordingStore;
class RoadSettings;
class RoadCatalog;
class SentenceLibrary;
class SpeechSettings;
class SyllableSource;
class Transcriber;
class VocabularyStore;
class WordListStore;
class WordProgressStore;

struct AppServicesMakers {
    template <class T> using Maker = std::function<std::shared_ptr<T>()>;
    // Makes the transcriber over the package just made, which outlives it.
    using TranscriberMaker = std::function<std::shared_ptr<Transcriber>(const SpeechPackage &)>;

    Maker<RecordingStore> recordingStore;
    Maker<WordListStore> wordListStore;
    Maker<CustomRoadStore> customRoadStore;
    Maker<RoadCatalog> roadCatalog;
    Maker<WordProgressStore> wordProgressStore;
    Maker<VocabularyStore> vocabularyStore;
    Maker<LearningStore> learningStore;
    Maker<ContentStore> contentStore;
    Maker<SentenceLibrary> sentenceLibrary;
    // The package store with what is loaded from it.
    std::function<SpeechPackage()> modelStore;
    TranscriberMaker transcriber;
    // The process-wide network monitor.
    std::function<NetworkMonitor &()> network;
    // Which launch keys have opened their screen in this run: every container of the run holds
    // the same, so a key opens once however often the containers are replaced.
    std::shared_ptr<LaunchHooks> launch;
    // The run's devices (the standard ones read the chosen voice from `settings`).
    std::function<AudioDevices &()> devices;
    // The learner's speaking and listening settings: one object the app makes at start, handed to
    // every container of the run and through them to every screen that reads it.
    std::shared_ptr<SpeechSettings> speechSettings;
    // The sound road's own settings: one object the app makes at start, like the speech settings.
    std::shared_ptr<RoadSettings> roadSettings;
    // The touch feedback: one object the app makes at start, like the speech settings.
    std::shared_ptr<Haptics> haptics;
    // The settings store the app made at start: every container of the run keeps it, and a
    // container is not made without it.
    AppSettings *settings = nullptr;
    // The process-wide written syllables (the hyphenation patterns load once per process).
    std::function<SyllableSource &()> syllables;

    // The application's own, over Application Support, `settings` and the process-wide
    // monitor; `runtime` runs the phoneme model (none: a present package cannot be prepared and
    // the transcriber has no recognition).
    static AppServicesMakers standard(AppSettings &settings, std::shared_ptr<PhonemeModelRuntime> runtime);
};

} // namespace quendal
