#pragma once
// The language package's machinery as the application runs it: a model store whose load and
// compile steps run a model loader over the phoneme model runtime, with the reference library
// that the loader fills, and the transcriber that recognises words with what the loader loaded.
// Everything it makes for the store lives as long as the store.
#include <memory>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/speech/SpeechPackage.h"

namespace quendal {

class AppSettings;
class ModelDownloader;
class ModelStore;
class NetworkMonitor;
class PackageFolder;
class PhonemeModelRuntime;
class SpeechRecognizer;
class Transcriber;

// A store for `language` whose package lives in `folder`, over `network` and the process-wide
// downloader (unless one is given). Without a runtime the store has no model steps: a present
// package then fails to prepare, and says so in the log. With a runtime the package also has the
// speech models the loader fills and the reference library, both living as long as the store.
// The store keeps the learner's choices in `settings`.
SpeechPackage makeModelStore(AppSettings &settings, LearnLanguage language, const PackageFolder &folder,
                             std::shared_ptr<PhonemeModelRuntime> runtime, NetworkMonitor &network,
                             ModelDownloader *downloader = nullptr);

// The transcriber of a package: it recognises words with the package's loaded model, class map
// and lexicon on the model worker, and the package is its assets. Loads nothing: the vocabulary
// that ranks the words is read when the first transcription needs it. The store must outlive it.
// A package without speech models has nothing to recognise with: its transcriber finds
// recognition unsupported.
std::shared_ptr<Transcriber> makeTranscriber(const SpeechPackage &package);

// A new recogniser over the package as the transcriber above has it, for a screen that owns its
// own transcriber; none when the package has no speech models.
std::shared_ptr<SpeechRecognizer> makeRecognizer(const SpeechPackage &package);

} // namespace quendal
