#pragma once
// A prepared TorchScript phoneme model. Runs are serialised: one at a time per model. Once its
// warm-up has chosen, each run sets its own thread count (ThreadChoice.h) on the thread that runs it.
#include <mutex>
#include <optional>

#include <torch/script.h>

#include "app/package/model/PhonemeModel.h"
#include "app/package/model/torch/ThreadChoice.h"

namespace quendal {

class TorchPhonemeModel final : public PhonemeModel {
public:
    explicit TorchPhonemeModel(torch::jit::Module module);

    PhonemeScoring::Logits run(const std::vector<float> &samples) const override;

    // The thread counts of later runs, timed as they run. Until set, a run keeps the count of the
    // thread that runs it.
    void setThreads(ThreadChoice choice);
    // The count the next run will use; null until setThreads().
    std::optional<int> nextThreads() const;

    // The model's output for the samples as a tensor, checked against the contract's shape
    // (classCount < 0: any number of classes). Throws PhonemeModelError.
    static at::Tensor forward(torch::jit::Module &module, const std::vector<float> &samples, long classCount);

private:
    mutable std::mutex m_mutex;
    mutable torch::jit::Module m_module;
    mutable std::optional<ThreadChoice> m_threads;
};

} // namespace quendal
