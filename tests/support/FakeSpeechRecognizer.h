#pragma once
// A recogniser whose support, installation and answers are set by the test: installing waits
// until the test reports progress and finishes it; the job answers with `answer` or throws.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/speech/SpeechRecognizer.h"

namespace quendal::testing {

// Needs no meta-object of its own: it only emits the signals it inherits.
class FakeSpeechRecognizer final : public SpeechRecognizer {
public:
    Support support() const override { return supported; }

    void installAssets() override
    {
        ++installs;
        if (supported == Support::installed)
            emit installFinished(std::nullopt);
    }

    Job job() const override
    {
        if (supported != Support::installed)
            return {};
        auto script = std::make_shared<const std::optional<std::vector<Word>>>(answer);
        return [script](const std::vector<float> &) {
            if (!*script)
                throw std::runtime_error("recognition failed");
            return **script;
        };
    }

    void setClosedVocabulary(std::vector<std::string> words) override { closed = std::move(words); }

    void progress(double fraction) { emit installProgress(fraction); }
    void finish(std::optional<AppError> error = std::nullopt)
    {
        if (!error)
            supported = Support::installed;
        emit installFinished(std::move(error));
    }

    Support supported = Support::needsAssets;
    // None: the job throws.
    std::optional<std::vector<Word>> answer = std::vector<Word>{};
    int installs = 0;
    // The words the owner narrowed recognition to; empty: every word.
    std::vector<std::string> closed;
};

} // namespace quendal::testing
