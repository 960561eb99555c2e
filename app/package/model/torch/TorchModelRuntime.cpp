#include "app/package/model/torch/TorchModelRuntime.h"

#include <torch/script.h>

#include "app/package/model/ModelContract.h"
#include "app/package/model/torch/LinearQuantization.h"
#include "app/package/model/torch/TorchErrors.h"
#include "app/package/model/torch/TorchPhonemeModel.h"
#include "app/package/model/torch/TorchThreads.h"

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

} // namespace

TorchModelRuntime::TorchModelRuntime() { TorchThreads::configure(); }

PreparedModelInfo TorchModelRuntime::prepare(const std::filesystem::path &packageFile,
                                             const std::filesystem::path &output, int classCount)
{
    return prepare(packageFile, output, classCount, Quantization::automatic);
}

PreparedModelInfo TorchModelRuntime::prepare(const std::filesystem::path &packageFile,
                                             const std::filesystem::path &output, int classCount,
                                             Quantization quantization)
{
    const std::vector<float> silence(ModelContract::kProbeSamples, 0.0f);
    torch::jit::Module module = loadModule(packageFile);
    // The contract is checked on the model as shipped, before anything is changed.
    TorchPhonemeModel::forward(module, silence, classCount);

    torch::jit::Module prepared = frozen(module);
    const at::Tensor reference = TorchPhonemeModel::forward(prepared, silence, classCount);
    PreparedModelInfo info;
    if (quantization != Quantization::never) {
        torch::jit::Module quantized = frozen(module);
        try {
            if (LinearQuantization::apply(quantized) > 0) {
                const at::Tensor probe = TorchPhonemeModel::forward(quantized, silence, classCount);
                info.quantizationError = (probe - reference).abs().max().item<double>();
                if (quantization == Quantization::always || info.quantizationError <= kQuantizationTolerance) {
                    prepared = std::move(quantized);
                    info.quantized = true;
                }
            }
        } catch (const std::exception &) {
            // Layers the int8 kernels refuse: the float model is prepared instead.
            if (quantization == Quantization::always)
                throw;
        }
    }
    try {
        prepared = torch::jit::optimize_for_inference(prepared);
    } catch (const std::exception &e) {
        throw PhonemeModelError("cannot optimize the model: " + TorchErrors::firstLine(e));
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
    return std::make_shared<TorchPhonemeModel>(loadModule(preparedFile));
}

} // namespace quendal
