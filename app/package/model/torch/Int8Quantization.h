#pragma once
// Dynamic int8 quantization of a frozen TorchScript module: every aten::linear with constant
// float weights, and every aten::conv1d without dilation with constant float weights over at
// least 64 values a window in each group, becomes an int8 layer (Int8Linear.h) with per-channel
// int8 weights packed once; activations are quantized per call.
#include <torch/script.h>

namespace quendal::Int8Quantization {

enum class Layers { linear, conv1d };

// Turns float layers of one kind in the module's forward graph into int8, in place: all those
// that can be, or only the `which`-th of them in graph order. Returns the number turned.
int apply(torch::jit::Module &frozen, Layers kind, int which = -1);

} // namespace quendal::Int8Quantization
