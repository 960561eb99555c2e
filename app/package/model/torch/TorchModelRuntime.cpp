#include "app/package/model/torch/TorchModelRuntime.h"

#include <algorithm>
#include <array>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <torch/csrc/jit/serialization/export.h>
#include <torch/script.h>

#include "app/package/model/ModelContract.h"
#include "app/package/model/NotEnoughStorage.h"
#include "app/package/model/torch/Int8Linear.h"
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

std::shared_ptr<TorchPhonemeModel> loaded(const std::filesystem::path &preparedFile)
{
    const LoadingHeap heap;
    return std::make_shared<TorchPhonemeModel>(loadModule(preparedFile));
}

// Writes the module through our own writer: libtorch's file writer throws from its destructor
// when the disk is full, which ends the process. Ours never fails towards libtorch; it keeps the
// first error, drops what follows, and the error is thrown once libtorch is done.
void save(const torch::jit::Module &module, const std::filesystem::path &output)
{
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw PhonemeModelError(std::string("cannot save the prepared model: ") + std::strerror(errno));
    int error = 0;
    const auto writer = [fd, &error](const void *data, std::size_t size) -> std::size_t {
        const char *bytes = static_cast<const char *>(data);
        std::size_t left = size;
        while (error == 0 && left > 0) {
            const ssize_t written = ::write(fd, bytes, left);
            if (written < 0) {
                if (errno != EINTR)
                    error = errno;
                continue;
            }
            bytes += written;
            left -= std::size_t(written);
        }
        return size;
    };
    try {
        torch::jit::ExportModule(module, writer);
    } catch (const std::exception &e) {
        ::close(fd);
        throw PhonemeModelError("cannot save the prepared model: " + TorchErrors::firstLine(e));
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        throw NotEnoughStorage(std::string("writing the prepared model: ") + std::strerror(error));
    if (error != 0)
        throw PhonemeModelError(std::string("cannot save the prepared model: ") + std::strerror(error));
}

// The contract's probe: the output for silence, of the contract's shape and finite.
at::Tensor probe(torch::jit::Module &module, const std::vector<float> &silence, int classCount)
{
    at::Tensor out = TorchPhonemeModel::forward(module, silence, classCount);
    ModelContract::checkFinite({out.data_ptr<float>(), static_cast<std::size_t>(out.numel())});
    return out;
}

} // namespace

TorchModelRuntime::TorchModelRuntime() { TorchThreads::configure(); }

bool TorchModelRuntime::int8NarrowActivations() { return Int8Linear::narrowActivations(); }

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
    probe(module, silence, classCount);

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
    probe(prepared, silence, classCount);
    save(prepared, output);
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

std::shared_ptr<const PhonemeModel> TorchModelRuntime::loadChoosing(const std::filesystem::path &preparedFile, int most)
{
    auto model = loaded(preparedFile);
    TorchWarmUp::run(*model, most);
    return model;
}

} // namespace quendal
