#include "app/package/model/torch/Int8Linear.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <tuple>
#include <vector>

#include <ATen/core/dispatch/Dispatcher.h>
#include <torch/custom_class.h>
#include <torch/library.h>

namespace quendal::Int8Linear {

namespace {

// The int8 matrix of each group of output channels (one for a Linear layer), and the bias.
using State = std::tuple<std::vector<at::Tensor>, c10::optional<at::Tensor>>;

c10::IValue prepack(const at::Tensor &qweight, const c10::optional<at::Tensor> &bias)
{
    static const auto op = c10::Dispatcher::singleton().findSchemaOrThrow("quantized::linear_prepack", "");
    torch::jit::Stack stack{qweight, bias ? c10::IValue(*bias) : c10::IValue()};
    op.callBoxed(&stack);
    return stack.at(0);
}

class Layer final : public torch::CustomClassHolder {
public:
    // `keep`: the int8 matrices stay for saving. Without it each is freed once packed, unless
    // the engine reads it again when it runs (QNNPACK repacks it when input scales change).
    Layer(std::vector<at::Tensor> qweights, c10::optional<at::Tensor> bias, bool keep)
    {
        TORCH_CHECK(!qweights.empty(), "an int8 layer needs weights");
        int64_t row = 0;
        for (const at::Tensor &qweight : qweights) {
            const int64_t rows = qweight.size(0);
            m_packed.push_back(prepack(qweight, bias ? c10::optional<at::Tensor>(bias->narrow(0, row, rows).contiguous())
                                                     : c10::nullopt));
            row += rows;
        }
        if (keep) {
            m_state = State{std::move(qweights), std::move(bias)};
        } else if (at::globalContext().qEngine() != at::QEngine::QNNPACK) {
            // The unpickler's memo still refers to these storages until the whole file is read;
            // emptying them returns the memory now, so every layer is held once while loading.
            for (const at::Tensor &qweight : qweights)
                qweight.storage().unsafeGetStorageImpl()->reset();
        }
    }

    int64_t groups() const { return static_cast<int64_t>(m_packed.size()); }

    // input [..., in] -> [..., out / groups]: one group's output channels from that group's inputs.
    at::Tensor forward(const at::Tensor &input, int64_t group = 0) const
    {
        TORCH_CHECK(group >= 0 && group < groups(), "no group ", group, " in an int8 layer of ", groups());
        return run(input, m_packed[std::size_t(group)]);
    }

    State state() const
    {
        if (!m_state)
            throw std::runtime_error("an int8 layer of a loaded model cannot be saved again");
        return *m_state;
    }

private:
    static at::Tensor run(const at::Tensor &input, const c10::IValue &packed)
    {
        static const auto op = c10::Dispatcher::singleton().findSchemaOrThrow("quantized::linear_dynamic", "");
        static const bool reduceRange = narrowActivations();
        torch::jit::Stack stack{input, packed, reduceRange};
        op.callBoxed(&stack);
        return stack.at(0).toTensor();
    }

    std::vector<c10::IValue> m_packed;
    std::optional<State> m_state;
};

at::Tensor int8Linear(const at::Tensor &input, const c10::intrusive_ptr<Layer> &weights)
{
    return weights->forward(input);
}

// The rows of one call stay within this size, a group and a stretch of steps at a time: all
// windows at once (a wide window over every channel) are many times the feature map, and the
// heap would keep room for them through every later run.
constexpr int64_t kRowBytesPerCall = 4 * 1024 * 1024;

at::Tensor int8Conv1d(const at::Tensor &input, const c10::intrusive_ptr<Layer> &weights, int64_t kernel, int64_t stride,
                      int64_t padding)
{
    if (input.dim() == 2)
        return int8Conv1d(input.unsqueeze(0), weights, kernel, stride, padding).squeeze(0);
    TORCH_CHECK(input.dim() == 3, "int8_conv1d expects input [N, C, L], not of rank ", input.dim());
    const at::Tensor padded = padding > 0 ? at::constant_pad_nd(input, {padding, padding}) : input;
    const int64_t groups = weights->groups();
    TORCH_CHECK(padded.size(1) % groups == 0, "int8_conv1d: ", padded.size(1), " channels in ", groups, " groups");
    TORCH_CHECK(padded.size(2) >= kernel, "int8_conv1d: ", padded.size(2), " steps are shorter than the window of ",
                kernel);
    const int64_t channels = padded.size(1) / groups;
    const int64_t steps = (padded.size(2) - kernel) / stride + 1;
    const int64_t rowBytes = padded.size(0) * channels * kernel * int64_t(padded.element_size());
    const int64_t calls = std::max<int64_t>(1, (steps * rowBytes + kRowBytesPerCall - 1) / kRowBytesPerCall);
    const int64_t perCall = (steps + calls - 1) / calls;
    // [N, L', out], filled a group and a stretch of steps at a time; back to [N, out, L'].
    at::Tensor out;
    for (int64_t g = 0; g < groups; ++g) {
        const at::Tensor own = padded.narrow(1, g * channels, channels);
        for (int64_t first = 0; first < steps; first += perCall) {
            const int64_t count = std::min(perCall, steps - first);
            // Each output step's window of every channel as one row [N, count, C * kernel].
            const at::Tensor rows = own.narrow(2, first * stride, (count - 1) * stride + kernel)
                                        .unfold(2, kernel, stride)
                                        .permute({0, 2, 1, 3})
                                        .flatten(2);
            const at::Tensor part = weights->forward(rows, g);
            const int64_t width = part.size(2);
            if (!out.defined())
                out = at::empty({padded.size(0), steps, width * groups}, part.options());
            out.narrow(2, g * width, width).narrow(1, first, count).copy_(part);
        }
    }
    return out.transpose(1, 2);
}

TORCH_LIBRARY(quendal, m)
{
    m.class_<Layer>("Int8Linear")
        .def_pickle([](const c10::intrusive_ptr<Layer> &self) { return self->state(); },
                    [](State state) {
                        return c10::make_intrusive<Layer>(std::move(std::get<0>(state)),
                                                          std::move(std::get<1>(state)), false);
                    });
    m.def("int8_linear(Tensor input, __torch__.torch.classes.quendal.Int8Linear weights) -> Tensor", int8Linear);
    m.def("int8_conv1d(Tensor input, __torch__.torch.classes.quendal.Int8Linear weights, int kernel, int stride, "
          "int padding) -> Tensor",
          int8Conv1d);
}

} // namespace

namespace {

// The processor multiplies 8-bit values with 32-bit sums (AVX512-VNNI or AVX-VNNI).
bool hasVnni()
{
#if defined(__x86_64__) || defined(__i386__)
    const auto cpuid = [](unsigned leaf, unsigned subleaf) {
        std::array<unsigned, 4> r{};
        asm volatile("cpuid" : "=a"(r[0]), "=b"(r[1]), "=c"(r[2]), "=d"(r[3]) : "a"(leaf), "c"(subleaf));
        return r;
    };
    if (cpuid(0, 0)[0] < 7)
        return false;
    const bool avx512Vnni = cpuid(7, 0)[2] & (1u << 11);
    const bool avxVnni = cpuid(7, 1)[0] & (1u << 4);
    return avx512Vnni || avxVnni;
#else
    return false;
#endif
}

} // namespace

bool narrowActivations()
{
    // The x86 kernels (every engine but the phones' QNNPACK) sum 8-bit products in pairs into 16
    // bits where the processor has no VNNI, which saturates on full-range activations.
    static const bool narrow = at::globalContext().qEngine() != at::QEngine::QNNPACK && !hasVnni();
    return narrow;
}

c10::Symbol op() { return c10::Symbol::fromQualString("quendal::int8_linear"); }

c10::Symbol convOp() { return c10::Symbol::fromQualString("quendal::int8_conv1d"); }

c10::IValue make(std::vector<at::Tensor> qweights, const std::optional<at::Tensor> &bias)
{
    c10::optional<at::Tensor> b;
    if (bias)
        b = *bias;
    return c10::IValue(c10::make_intrusive<Layer>(std::move(qweights), std::move(b), true));
}

} // namespace quendal::Int8Linear
