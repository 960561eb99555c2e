#pragma once
// The speech models of a process that has none: no model runtime, or a screen whose takes never
// reach the phoneme model (they are only heard, or recognised by the screen's own transcriber).
// Its state is a failed preparation, so nothing ever waits for it.
#include "app/speech/SpeechModels.h"

namespace quendal {

class NoSpeechModels final : public SpeechModels {
public:
    ModelStoreState state() const override;
    std::shared_ptr<const PhonemeModel> model() const override { return nullptr; }
    std::optional<PhonemeScoring::ClassMap> classMap() const override { return std::nullopt; }
    std::shared_ptr<const Lexicon> lexicon() const override { return nullptr; }
    void reloadCPUOnly(std::function<void(bool)> done) override { done(false); }
};

// The process-wide one; it holds nothing, so every user may share it.
SpeechModels &noSpeechModels();

} // namespace quendal
