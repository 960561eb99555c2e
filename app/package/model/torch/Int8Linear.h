#pragma once
// An int8 Linear layer as a TorchScript class of our own, run by quendal::int8_linear, or as a
// one-dimensional convolution over its input's columns by quendal::int8_conv1d. A
// prepared file stores the int8 matrix and the float bias; loading packs them for the process's
// quantized engine and then frees the matrix, which that engine no longer reads: a loaded model
// holds its weights once, even while loading. Such a loaded layer cannot be saved again.
#include <optional>
#include <vector>

#include <torch/script.h>

namespace quendal::Int8Linear {

// quendal::int8_linear(Tensor input, __torch__.torch.classes.quendal.Int8Linear weights) -> Tensor
c10::Symbol op();
// quendal::int8_conv1d(Tensor input, Int8Linear weights, int kernel, int stride, int padding)
// -> Tensor: a convolution with zero padding on both sides and no dilation over input [N, C, L]
// or [C, L]; the filters [out, C / groups, kernel] are flattened into the layer's rows, one
// matrix per group.
c10::Symbol convOp();
// Activations are quantized to 7 bits instead of 8 on this process's quantized engine (twice the
// step, so about twice the difference from the float layer): engines that would otherwise overflow.
bool narrowActivations();
// A layer from per-channel int8 weights [out / groups, in] of each group of output channels (one
// for a Linear layer) and an optional float bias [out], ready to be a graph constant and saved.
c10::IValue make(std::vector<at::Tensor> qweights, const std::optional<at::Tensor> &bias);

} // namespace quendal::Int8Linear
