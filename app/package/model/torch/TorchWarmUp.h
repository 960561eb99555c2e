#pragma once
// A loaded model's first runs, made at load so that the learner's first take runs as fast as the
// later ones: TorchScript profiles a model's first run and optimises it on the second, and the
// first run at a take's length sets up buffers of that size. The runs also choose the model's
// thread count: a model that needs little processor time for a second of audio runs on one
// thread, since waking a second thread for every step of such a run costs more than it saves
// (and on a busy processor far more); a larger model keeps the count whose run was faster.
#include "app/package/model/torch/TorchPhonemeModel.h"

namespace quendal::TorchWarmUp {

// Processor time of a one-thread run over a second of audio below which a model runs on one
// thread. The built-in model needs about a tenth of it.
inline constexpr double kOneThreadSeconds = 0.1;

struct Result {
    // The intra-op thread count now in force for the model's runs.
    int threads = 1;
    // Processor time of a warm one-thread run over the probe's second of audio.
    double oneThreadSeconds = 0;
};

// Runs the model as takes run it, then sets the calling thread's count (TorchThreads::use)
// unless the process fixed one. Throws the model's errors.
Result run(const TorchPhonemeModel &model);

} // namespace quendal::TorchWarmUp
