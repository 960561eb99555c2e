#pragma once
// The phoneme model on libtorch: TorchScript files prepared by loading, probing with a second
// of silence against the contract, freezing, int8 Linear and convolution layers where they stay
// close to the float model, and saving; prepared files loaded and run on the processor. This
// folder is the only code that includes or links libtorch; nothing here leaks its headers.
#include <optional>

#include "app/package/model/PhonemeModelRuntime.h"

namespace quendal {

class TorchModelRuntime final : public PhonemeModelRuntime {
public:
    // Whether preparation may turn Linear layers into int8.
    enum class Quantization { automatic, never, always };
    // An int8 probe may differ from the float probe by this much per log-probability.
    static constexpr double kQuantizationTolerance = 0.05;

    // Sets the process's thread counts on first use (TorchThreads.h).
    TorchModelRuntime();

    PreparedModelInfo prepare(const std::filesystem::path &packageFile, const std::filesystem::path &output,
                              int classCount) override;
    // The same with a fixed quantization choice (the benchmark compares both).
    PreparedModelInfo prepare(const std::filesystem::path &packageFile, const std::filesystem::path &output,
                              int classCount, Quantization quantization);
    std::shared_ptr<const PhonemeModel> load(const std::filesystem::path &preparedFile, ComputeUnits units) override;
};

} // namespace quendal
