#pragma once
// The speaking check's view of a package that is loaded: state ready, the given model, class
// map and lexicon; a reload for the processor alone changes nothing.
#include <memory>

#include "app/speech/SpeechModels.h"

namespace quendal::bench {

class LoadedSpeechModels final : public SpeechModels {
public:
    LoadedSpeechModels(std::shared_ptr<const PhonemeModel> model, PhonemeScoring::ClassMap classMap,
                       std::shared_ptr<const Lexicon> lexicon)
        : m_model(std::move(model)), m_classMap(std::move(classMap)), m_lexicon(std::move(lexicon))
    {
    }

    ModelStoreState state() const override { return ModelStoreState::ready(); }
    std::shared_ptr<const PhonemeModel> model() const override { return m_model; }
    std::optional<PhonemeScoring::ClassMap> classMap() const override { return m_classMap; }
    std::shared_ptr<const Lexicon> lexicon() const override { return m_lexicon; }
    void reloadCPUOnly(std::function<void(bool)> done) override { done(false); }

private:
    std::shared_ptr<const PhonemeModel> m_model;
    PhonemeScoring::ClassMap m_classMap;
    std::shared_ptr<const Lexicon> m_lexicon;
};

} // namespace quendal::bench
