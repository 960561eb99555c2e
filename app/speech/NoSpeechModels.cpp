/*
 * Answers all questions about speech models with a failed state and null results, so a caller
 * without a package can use the same interface.
 */
#include "app/speech/NoSpeechModels.h"

namespace quendal {

namespace {

class NoSpeechModels final : public SpeechModels {
public:
    ModelStoreState state() const override { return ModelStoreState::failed(PackageProblem::prepare(), false); }
    std::shared_ptr<const PhonemeModel> model() const override { return nullptr; }
    std::optional<PhonemeScoring::ClassMap> classMap() const override { return std::nullopt; }
    std::shared_ptr<const Lexicon> lexicon() const override { return nullptr; }
    // Calls back before it returns, so `done` runs inside the caller's own call.
    void reloadCPUOnly(std::function<void(bool)> done) override { done(false); }
};

} // namespace

SpeechModels &noSpeechModels()
{
    static NoSpeechModels models;
    return models;
}

} // namespace quendal
