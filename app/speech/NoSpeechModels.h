#pragma once
// The speech models of a screen made without a model runtime: nothing to check speech with, ever.
#include "app/speech/SpeechModels.h"

namespace quendal {

class NoSpeechModels final : public SpeechModels {
public:
    ModelStoreState state() const override { return ModelStoreState::failed(PackageProblem::prepare(), false); }
    std::shared_ptr<const PhonemeModel> model() const override { return nullptr; }
    std::optional<PhonemeScoring::ClassMap> classMap() const override { return std::nullopt; }
    std::shared_ptr<const Lexicon> lexicon() const override { return nullptr; }
    void reloadCPUOnly(std::function<void(bool)> done) override { done(false); }

    // The one the screens share.
    static SpeechModels &shared()
    {
        static NoSpeechModels models;
        return models;
    }
};

} // namespace quendal
