#pragma once
// The installed language package as the speaking check sees it: state and class map and
// lexicon from the model store, the model and its reload from the store's loader. Both must
// outlive this object (the service container owns all three).
#include "app/speech/SpeechModels.h"

namespace quendal {

class ModelLoader;
class ModelStore;

class PackageSpeechModels final : public SpeechModels {
public:
    PackageSpeechModels(ModelStore &store, ModelLoader &loader) : m_store(store), m_loader(loader) {}

    ModelStoreState state() const override;
    std::shared_ptr<const PhonemeModel> model() const override;
    std::optional<PhonemeScoring::ClassMap> classMap() const override;
    std::shared_ptr<const Lexicon> lexicon() const override;
    void reloadCPUOnly(std::function<void(bool ready)> done) override;

private:
    ModelStore &m_store;
    ModelLoader &m_loader;
};

} // namespace quendal
