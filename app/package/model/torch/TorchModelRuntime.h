#pragma once
// The phoneme model on libtorch: TorchScript files prepared by loading, probing with a second
// of silence against the contract, freezing, int8 Linear and convolution layers where they stay
// close to the float model and run faster than it, and saving; prepared files loaded, warmed up
// and run on the processor. This folder is the only code that includes or links libtorch;
// nothing here leaks its headers.
#include <optional>

#include "app/package/model/PhonemeModelRuntime.h"

namespace quendal {

class TorchModelRuntime final : public PhonemeModelRuntime {
public:
    // Whether preparation may turn Linear and convolution layers into int8. automatic: those
    // whose probe stays close to the float model's; fastest (what prepare() without a choice
    // does): as automatic, then the faster of that model and the float one on this processor.
    enum class Quantization { fastest, automatic, never, always };
    // An int8 probe may differ from the float probe by this much per log-probability.
    static constexpr double kQuantizationTolerance = 0.05;
    // Int8 layers quantize their activations to 7 bits here (Int8Linear.h): twice the step.
    static bool int8NarrowActivations();

    // Sets the process's thread counts on first use (TorchThreads.h).
    TorchModelRuntime();

    PreparedModelInfo prepare(const std::filesystem::path &packageFile, const std::filesystem::path &output,
                              int classCount) override;
    // The same with a quantization choice of its own (the benchmarks compare them).
    PreparedModelInfo prepare(const std::filesystem::path &packageFile, const std::filesystem::path &output,
                              int classCount, Quantization quantization);
    // Loads and warms the model up, choosing its thread count (TorchWarmUp.h).
    std::shared_ptr<const PhonemeModel> load(const std::filesystem::path &preparedFile, ComputeUnits units) override;
    // The same without the warm-up and the choice of threads (the benchmark shows what they do).
    static std::shared_ptr<const PhonemeModel> loadCold(const std::filesystem::path &preparedFile);
    // Loads and warms up a model whose runs choose between one thread and `most` whatever its
    // processor time (the benchmark shows what choosing does where one thread is best).
    static std::shared_ptr<const PhonemeModel> loadChoosing(const std::filesystem::path &preparedFile, int most);
};

} // namespace quendal
