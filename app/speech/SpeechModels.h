#pragma once
// What the speaking check needs of the language package: the store's state and the loaded
// model, class map and lexicon (each may be absent), read afresh at every decision, and the
// reload for the processor alone. The app's one is PackageSpeechModels; tests use a fake.
// Used on the user-interface thread only.
#include <functional>
#include <memory>
#include <optional>

#include "app/package/ModelStoreState.h"
#include "app/package/model/PhonemeModel.h"
#include "core/lexicon/Lexicon.h"
#include "core/scoring/ClassMap.h"

namespace quendal {

class SpeechModels {
public:
    virtual ~SpeechModels() = default;

    virtual ModelStoreState state() const = 0;
    virtual std::shared_ptr<const PhonemeModel> model() const = 0;
    virtual std::optional<PhonemeScoring::ClassMap> classMap() const = 0;
    virtual std::shared_ptr<const Lexicon> lexicon() const = 0;
    // Loads the model again for the processor alone and calls `done` with whether it is ready
    // afterwards; false at once when it already runs on the processor alone.
    virtual void reloadCPUOnly(std::function<void(bool ready)> done) = 0;

    // Model, class map and lexicon are all there.
    bool isReady() const { return model() && classMap() && lexicon(); }
};

} // namespace quendal
