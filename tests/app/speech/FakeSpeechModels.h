#pragma once
// A language package for speaking-check tests: a store state and parts set by the test, a
// reload for the processor alone that answers as told (now, or when the test releases it), and
// an assessment that fails as scripted and otherwise assesses over spelled-out frames, keeping
// every take it was given.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/speech/SpeakCheck.h"
#include "app/speech/SpeechModels.h"
#include "tests/app/speech/SpeechTestSupport.h"

namespace quendal::testing {

// Articles and words over the tiny vocabulary's classes.
inline std::shared_ptr<const Lexicon> articleLexicon()
{
    return std::make_shared<const Lexicon>(
        std::unordered_map<std::string, Lexicon::Phones>{{"der", {"t", "ə"}},
                                                        {"die", {"t", "a"}},
                                                        {"das", {"s", "a", "s"}},
                                                        {"nass", {"n", "a", "s"}},
                                                        {"tante", {"t", "a", "n", "t", "ə"}}},
        "test");
}

class FakeSpeechModels final : public SpeechModels {
public:
    ModelStoreState state() const override { return storeState; }
    std::shared_ptr<const PhonemeModel> model() const override { return loadedModel; }
    std::optional<PhonemeScoring::ClassMap> classMap() const override { return loadedClassMap; }
    std::shared_ptr<const Lexicon> lexicon() const override { return loadedLexicon; }

    void reloadCPUOnly(std::function<void(bool)> done) override
    {
        ++reloads;
        if (cpuOnly) {
            done(false);
            return;
        }
        cpuOnly = true;
        if (holdReload) {
            pendingReload = std::move(done);
            return;
        }
        done(reloadSucceeds);
    }

    // Everything loaded; the store ready.
    void load()
    {
        storeState = ModelStoreState::ready();
        loadedModel = std::make_shared<ScriptedModel>(frames("0"));
        loadedClassMap = tinyClassMap();
        loadedLexicon = articleLexicon();
    }

    ModelStoreState storeState = ModelStoreState::checking();
    std::shared_ptr<const PhonemeModel> loadedModel;
    std::optional<PhonemeScoring::ClassMap> loadedClassMap;
    std::shared_ptr<const Lexicon> loadedLexicon;

    bool reloadSucceeds = true;
    bool holdReload = false;
    std::function<void(bool)> pendingReload;
    bool cpuOnly = false;
    int reloads = 0;
};

// The check's assessment: each run takes the next scripted failure (none left: succeeds) and
// otherwise assesses the text over `answer` with the loaded class map and lexicon.
struct FakeAssessments {
    SpeakCheck::MakeAssess factory()
    {
        return [this](std::shared_ptr<const PhonemeModel>, PhonemeScoring::ClassMap classMap,
                      std::shared_ptr<const Lexicon> lexicon) -> SpeakCheck::Assess {
            const PronunciationAssessor assessor(std::make_shared<ScriptedModel>(frames(answer)), std::move(classMap),
                                                 std::move(lexicon));
            return [this, assessor](const std::vector<float> &samples, const std::string &text) {
                std::optional<std::string> failure;
                {
                    const std::lock_guard lock(mutex);
                    texts.push_back(text);
                    samplesSeen.push_back(samples);
                    if (!failures.empty()) {
                        failure = failures.front();
                        failures.pop_front();
                    }
                }
                if (failure)
                    throw PhonemeModelError(*failure);
                return assessor.assess(samples, text);
            };
        };
    }

    std::vector<std::string> seen()
    {
        const std::lock_guard lock(mutex);
        return texts;
    }
    // The takes handed to the model, in order.
    std::vector<std::vector<float>> takes()
    {
        const std::lock_guard lock(mutex);
        return samplesSeen;
    }

    // "die nass" spoken clearly: t a, then n a s.
    std::string answer = "0033111055111222000";
    std::mutex mutex;
    std::deque<std::string> failures;
    std::vector<std::string> texts;
    std::vector<std::vector<float>> samplesSeen;
};

} // namespace quendal::testing
