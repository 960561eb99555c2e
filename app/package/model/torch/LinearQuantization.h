#pragma once
// Dynamic int8 quantization of the Linear layers of a frozen TorchScript module: every
// aten::linear with constant float weights becomes quantized::linear_dynamic with per-channel
// int8 weights packed once; activations are quantized per call.
#include <torch/script.h>

namespace quendal::LinearQuantization {

// Rewrites the module's forward graph in place; returns the number of layers turned into int8.
int apply(torch::jit::Module &frozen);

} // namespace quendal::LinearQuantization
