#pragma once
// A prepared TorchScript phoneme model. Runs are serialised: one at a time per model.
#include <mutex>

#include <torch/script.h>

#include "app/package/model/PhonemeModel.h"

namespace quendal {

class TorchPhonemeModel final : public PhonemeModel {
public:
    explicit TorchPhonemeModel(torch::jit::Module module);

    PhonemeScoring::Logits run(const std::vector<float> &samples) const override;

    // The model's output for the samples as a tensor, checked against the contract's shape
    // (classCount < 0: any number of classes). Throws PhonemeModelError.
    static at::Tensor forward(torch::jit::Module &module, const std::vector<float> &samples, long classCount);

private:
    mutable std::mutex m_mutex;
    mutable torch::jit::Module m_module;
};

} // namespace quendal
