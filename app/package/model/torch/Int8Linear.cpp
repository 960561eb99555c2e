#include "app/package/model/torch/Int8Linear.h"

#include <stdexcept>
#include <tuple>

#include <ATen/core/dispatch/Dispatcher.h>
#include <torch/custom_class.h>
#include <torch/library.h>

namespace quendal::Int8Linear {

namespace {

using State = std::tuple<at::Tensor, c10::optional<at::Tensor>>;

c10::IValue prepack(const at::Tensor &qweight, const c10::optional<at::Tensor> &bias)
{
    static const auto op = c10::Dispatcher::singleton().findSchemaOrThrow("quantized::linear_prepack", "");
    torch::jit::Stack stack{qweight, bias ? c10::IValue(*bias) : c10::IValue()};
    op.callBoxed(&stack);
    return stack.at(0);
}

class Layer final : public torch::CustomClassHolder {
public:
    // `keep`: the int8 matrix stays for saving. Without it the matrix is freed once packed,
    // unless the engine reads it again when it runs (QNNPACK repacks it when input scales change).
    Layer(at::Tensor qweight, c10::optional<at::Tensor> bias, bool keep)
        : m_packed(prepack(qweight, bias))
    {
        if (keep) {
            m_state = State{std::move(qweight), std::move(bias)};
        } else if (at::globalContext().qEngine() != at::QEngine::QNNPACK) {
            // The unpickler's memo still refers to this storage until the whole file is read;
            // emptying it returns the memory now, so every layer is held once while loading.
            qweight.storage().unsafeGetStorageImpl()->reset();
        }
    }

    at::Tensor forward(const at::Tensor &input) const
    {
        static const auto op = c10::Dispatcher::singleton().findSchemaOrThrow("quantized::linear_dynamic", "");
        // Only the x86 kernels need the narrower activation range against overflow.
        static const bool reduceRange = at::globalContext().qEngine() == at::QEngine::FBGEMM;
        torch::jit::Stack stack{input, m_packed, reduceRange};
        op.callBoxed(&stack);
        return stack.at(0).toTensor();
    }

    State state() const
    {
        if (!m_state)
            throw std::runtime_error("an int8 layer of a loaded model cannot be saved again");
        return *m_state;
    }

private:
    c10::IValue m_packed;
    std::optional<State> m_state;
};

at::Tensor int8Linear(const at::Tensor &input, const c10::intrusive_ptr<Layer> &weights)
{
    return weights->forward(input);
}

at::Tensor int8Conv1d(const at::Tensor &input, const c10::intrusive_ptr<Layer> &weights, int64_t kernel, int64_t stride)
{
    if (input.dim() == 2)
        return int8Conv1d(input.unsqueeze(0), weights, kernel, stride).squeeze(0);
    TORCH_CHECK(input.dim() == 3, "int8_conv1d expects input [N, C, L], not of rank ", input.dim());
    // Every output step's window of every channel as one row [N, L', C * kernel], multiplied
    // by the filters at once, then back to [N, out, L'].
    const at::Tensor columns = input.unfold(2, kernel, stride).permute({0, 2, 1, 3}).flatten(2);
    return weights->forward(columns).transpose(1, 2);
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
    m.def("int8_conv1d(Tensor input, __torch__.torch.classes.quendal.Int8Linear weights, int kernel, int stride) "
          "-> Tensor",
          int8Conv1d);
}

} // namespace

c10::Symbol op() { return c10::Symbol::fromQualString("quendal::int8_linear"); }

c10::Symbol convOp() { return c10::Symbol::fromQualString("quendal::int8_conv1d"); }

c10::IValue make(const at::Tensor &qweight, const std::optional<at::Tensor> &bias)
{
    c10::optional<at::Tensor> b;
    if (bias)
        b = *bias;
    return c10::IValue(c10::make_intrusive<Layer>(qweight, std::move(b), true));
}

} // namespace quendal::Int8Linear
