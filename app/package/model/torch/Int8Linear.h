#pragma once
// An int8 Linear layer as a TorchScript class of our own, run by quendal::int8_linear, or as a
// one-dimensional convolution over its input's columns by quendal::int8_conv1d. A
// prepared file stores the int8 matrix and the float bias; loading packs them for the process's
// quantized engine and then frees the matrix, which that engine no longer reads: a loaded model
// holds its weights once, even while loading. Such a loaded layer cannot be saved again.
#include <optional>

#include <torch/script.h>

namespace quendal::Int8Linear {

// quendal::int8_linear(Tensor input, __torch__.torch.classes.quendal.Int8Linear weights) -> Tensor
c10::Symbol op();
// quendal::int8_conv1d(Tensor input, Int8Linear weights, int kernel, int stride) -> Tensor: a
// convolution without padding, dilation or groups over input [N, C, L] or [C, L], with the
// filters [out, C, kernel] flattened into the layer's rows.
c10::Symbol convOp();
// A layer from per-channel int8 weights [out, in] and an optional float bias, ready to be a
// graph constant and to be saved.
c10::IValue make(const at::Tensor &qweight, const std::optional<at::Tensor> &bias);

} // namespace quendal::Int8Linear
