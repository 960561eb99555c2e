#pragma once
// A loaded model's first runs, made at load so that the learner's first take runs as fast as the
// later ones: TorchScript profiles a model's first run and optimises it on the second, and the
// first run at a take's length sets up buffers of that size. The runs also choose the model's
// thread count: a model that needs little processor time for a second of audio runs on one
// thread, since waking a second thread for every step of such a run costs more than it saves
// (and on a busy processor far more); a larger model goes on choosing between one thread and
// more at every run (ThreadChoice.h), starting from the counts' runs here.
#include <optional>

#include "app/package/model/torch/TorchPhonemeModel.h"

namespace quendal::TorchWarmUp {

// Processor time of a one-thread run over a second of audio below which a model runs on one
// thread. The built-in model needs about a tenth of it.
inline constexpr double kOneThreadSeconds = 0.1;

struct Result {
    // The intra-op thread count of the model's next run.
    int threads = 1;
    // Processor time of a warm one-thread run over the probe's second of audio.
    double oneThreadSeconds = 0;
};

// The most fixed work a model is credited with, in seconds of audio: against timing noise.
inline constexpr double kMostFixedSeconds = 10.0;

// Runs the model as takes run it and sets the thread counts of its later runs: the count the
// process fixed, else one thread or a choice between one and TorchThreads::defaultCount().
// `choose`: a choice between one thread and that many whatever the model's processor time
// (the benchmarks show what choosing does for a model that would run on one thread). Throws the
// model's errors.
Result run(TorchPhonemeModel &model, std::optional<int> choose = std::nullopt);

} // namespace quendal::TorchWarmUp
