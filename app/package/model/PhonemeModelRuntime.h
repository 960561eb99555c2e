#pragma once
// The engine behind the phoneme model: it prepares a downloaded model file for this device
// and loads prepared files. The real one runs TorchScript on libtorch (torch/); tests use
// FakeModelRuntime. Both calls block and belong on the model worker.
#include <filesystem>
#include <memory>

#include "app/package/model/PhonemeModel.h"

namespace quendal {

// Where a model may run. Here both run on the processor; the choice is kept so that a
// reload for the processor alone has something to switch.
enum class ComputeUnits { all, cpuOnly };

// What preparation made of a model, for the log.
struct PreparedModelInfo {
    // Layers were turned into int8 because the probe stayed close to the float model.
    bool quantized = false;
    // How many (Linear and convolution layers).
    int int8Layers = 0;
    // The largest difference of a log-probability between the int8 and the float probe.
    double quantizationError = 0;
    // Layers could become int8, but the float model ran as fast or faster on this processor:
    // it was kept. The two probes' processor times on one thread (0 when not compared).
    bool keptFloat = false;
    double int8Seconds = 0;
    double floatSeconds = 0;
};

class PhonemeModelRuntime {
public:
    virtual ~PhonemeModelRuntime() = default;

    // Loads the model at `packageFile`, checks it against the contract (ModelContract.h) with
    // `classCount` classes and writes the prepared model to `output` (which the caller then
    // moves into place). Throws PhonemeModelError; the caller removes a partial `output`.
    virtual PreparedModelInfo prepare(const std::filesystem::path &packageFile, const std::filesystem::path &output,
                                      int classCount) = 0;
    // Loads a prepared model. Throws PhonemeModelError.
    virtual std::shared_ptr<const PhonemeModel> load(const std::filesystem::path &preparedFile, ComputeUnits units) = 0;
};

} // namespace quendal
