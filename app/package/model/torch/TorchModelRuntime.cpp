#include "app/package/model/torch/TorchModelRuntime.h"

#include <algorithm>
#include <array>

#include <torch/script.h>

#include "app/package/model/ModelContract.h"
#include "app/package/model/torch/Int8Quantization.h"
#include "app/package/model/torch/LoadingHeap.h"
#include "app/package/model/torch/TorchErrors.h"
#include "app/package/model/torch/TorchPhonemeModel.h"
#include "app/package/model/torch/TorchThreads.h"
#include "app/package/model/torch/TorchWarmUp.h"

namespace quendal {

namespace {

torch::jit::Module loadModule(const std::filesystem::path &file)
{
    try {
        torch::jit::Module module = torch::jit::load(file.string());
        module.eval();
        return module;
    } catch (const std::exception &e) {
        throw PhonemeModelError("cannot load " + file.filename().string() + ": " + TorchErrors::firstLine(e));
    }
}

torch::jit::Module frozen(const torch::jit::Module &module)
{
    try {
        return torch::jit::freeze(module);
    } catch (const std::exception &e) {
        throw PhonemeModelError("cannot freeze the model: " + TorchErrors::firstLine(e));
    }
}

torch::jit::Module optimized(torch::jit::Module module)
{
    try {
        return torch::jit::optimize_for_inference(module);
    } catch (const std::exception &e) {
        throw PhonemeModelError("cannot optimize the model: " + TorchErrors::firstLine(e));
    }
}

// Processor time of a warm run over `samples` on one thread: the median of five after three
// runs that profile, optimise and set up the kernels. One thread does all of the work, so the figure hardly
// depends on what else the processor does.
double oneThreadSeconds(torch::jit::Module &module, const std::vector<float> &samples, int classCount)
{
    const int before = TorchThreads::current();
    TorchThreads::use(1);
    for (int i = 0; i < 3; ++i)
        TorchPhonemeModel::forward(module, samples, classCount);
    std::array<double, 5> runs{};
    for (double &run : runs) {
        const double start = TorchThreads::processorSeconds();
        TorchPhonemeModel::forward(module, samples, classCount);
        run = TorchThreads::processorSeconds() - start;
    }
    TorchThreads::use(before);
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

std::shared_ptr<const TorchPhonemeModel> loaded(const std::filesystem::path &preparedFile)
{
    const LoadingHeap heap;
    return std::make_shared<TorchPhonemeModel>(loadModule(preparedFile));
}

} // namespace

TorchModelRuntime::TorchModelRuntime() { TorchThreads::configure(); }

PreparedModelInfo TorchModelRuntime::prepare(const std::filesystem::path &packageFile,
                                             const std::filesystem::path &output, int classCount)
{
    return prepare(packageFile, output, classCount, Quantization::fastest);
}

PreparedModelInfo TorchModelRuntime::prepare(const std::filesystem::path &packageFile,
                                             const std::filesystem::path &output, int classCount,
                                             Quantization quantization)
{
    const LoadingHeap heap;
    const std::vector<float> silence(ModelContract::kProbeSamples, 0.0f);
    torch::jit::Module module = loadModule(packageFile);
    // The contract is checked on the model as shipped, before anything is changed.
    TorchPhonemeModel::forward(module, silence, classCount);

    torch::jit::Module prepared = frozen(module);
    const at::Tensor reference = TorchPhonemeModel::forward(prepared, silence, classCount);
    const torch::jit::Module floatModel = prepared;
    PreparedModelInfo info;
    if (quantization != Quantization::never) {
        // The Linear layers together, then each convolution on its own: a step is kept while the
        // probe stays close to the float model's.
        enum class Step { none, kept, refused };
        const auto step = [&](Int8Quantization::Layers kind, int which) {
            torch::jit::Module candidate = prepared.clone();
            const int layers = Int8Quantization::apply(candidate, kind, which);
            if (layers == 0)
                return Step::none;
            const at::Tensor probe = TorchPhonemeModel::forward(candidate, silence, classCount);
            const double error = (probe - reference).abs().max().item<double>();
            if (quantization != Quantization::always && error > kQuantizationTolerance) {
                if (!info.quantized)
                    info.quantizationError = std::max(info.quantizationError, error);
                return Step::refused;
            }
            prepared = std::move(candidate);
            info.quantized = true;
            info.int8Layers += layers;
            info.quantizationError = error;
            return Step::kept;
        };
        try {
            step(Int8Quantization::Layers::linear, -1);
            // A kept convolution is int8 now: the same index names the next float one.
            for (int which = 0;;) {
                const Step done = step(Int8Quantization::Layers::conv1d, which);
                if (done == Step::none)
                    break;
                if (done == Step::refused)
                    ++which;
            }
        } catch (const std::exception &) {
            // Layers the int8 kernels refuse, and those after them, stay float.
            if (quantization == Quantization::always)
                throw;
        }
    }
    if (!info.quantized) {
        prepared = optimized(prepared);
    } else {
        // Int8 layers pay only where their kernels beat the float ones on this processor: the
        // faster of the two, measured here, is kept.
        torch::jit::Module int8 = optimized(prepared);
        if (quantization != Quantization::fastest) {
            prepared = int8;
        } else {
            torch::jit::Module asFloat = optimized(floatModel.clone());
            info.int8Seconds = oneThreadSeconds(int8, silence, classCount);
            info.floatSeconds = oneThreadSeconds(asFloat, silence, classCount);
            info.keptFloat = info.floatSeconds <= info.int8Seconds;
            prepared = info.keptFloat ? asFloat : int8;
            if (info.keptFloat) {
                info.quantized = false;
                info.int8Layers = 0;
            }
        }
    }
    TorchPhonemeModel::forward(prepared, silence, classCount);
    try {
        prepared.save(output.string());
    } catch (const std::exception &e) {
        throw PhonemeModelError("cannot save the prepared model: " + TorchErrors::firstLine(e));
    }
    return info;
}

std::shared_ptr<const PhonemeModel> TorchModelRuntime::load(const std::filesystem::path &preparedFile, ComputeUnits)
{
    auto model = loaded(preparedFile);
    try {
        TorchWarmUp::run(*model);
    } catch (const PhonemeModelError &) {
        // The loader's own probe reports a model that does not run.
    }
    return model;
}

std::shared_ptr<const PhonemeModel> TorchModelRuntime::loadCold(const std::filesystem::path &preparedFile)
{
    return loaded(preparedFile);
}

} // namespace quendal
