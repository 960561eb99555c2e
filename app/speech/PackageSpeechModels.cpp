/*
 * Passes each question on to the store or the loader when it is asked and keeps no copy, so
 * answers from separate calls can differ if the package changes in between.
 */
#include "app/speech/PackageSpeechModels.h"

#include "app/package/ModelStore.h"
#include "app/package/model/ModelLoader.h"

namespace quendal {

ModelStoreState PackageSpeechModels::state() const { return m_store.state(); }

std::shared_ptr<const PhonemeModel> PackageSpeechModels::model() const { return m_loader.model(); }

std::optional<PhonemeScoring::ClassMap> PackageSpeechModels::classMap() const { return m_store.classMap(); }

std::shared_ptr<const Lexicon> PackageSpeechModels::lexicon() const { return m_store.lexicon(); }

void PackageSpeechModels::reloadCPUOnly(std::function<void(bool ready)> done) { m_loader.reloadCPUOnly(std::move(done)); }

} // namespace quendal
