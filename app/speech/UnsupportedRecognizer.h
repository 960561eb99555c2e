#pragma once
// The recogniser of a package without speech models: nothing to install, nothing to run, so a
// transcriber over it finds recognition unsupported once refreshed.
#include "app/speech/SpeechRecognizer.h"

namespace quendal {

// Needs no meta-object of its own: it only emits the signals it inherits.
class UnsupportedRecognizer final : public SpeechRecognizer {
public:
    using SpeechRecognizer::SpeechRecognizer;

    Support support() const override { return Support::unsupported; }
    void installAssets() override { emit installFinished(std::nullopt); }
    Job job() const override { return {}; }
};

} // namespace quendal
