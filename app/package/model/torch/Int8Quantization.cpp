#include "app/package/model/torch/Int8Quantization.h"

#include <optional>
#include <vector>

#include <torch/csrc/jit/ir/constants.h>
#include <torch/csrc/jit/ir/ir.h>
#include <torch/csrc/jit/passes/dead_code_elimination.h>

#include "app/package/model/torch/Int8Linear.h"

namespace quendal::Int8Quantization {

namespace {

using torch::jit::Node;

const c10::Symbol kLinear = c10::Symbol::fromQualString("aten::linear");
const c10::Symbol kConv1d = c10::Symbol::fromQualString("aten::conv1d");
// Convolutions over fewer values a window stay float: they are little work, and the first of a
// model usually sees the raw audio, whose quiet parts 8 bits a call would flatten.
constexpr long kSmallestConvWindow = 64;

void collect(torch::jit::Block *block, c10::Symbol kind, std::vector<Node *> &out)
{
    for (Node *node : block->nodes()) {
        if (node->kind() == kind)
            out.push_back(node);
        for (torch::jit::Block *inner : node->blocks())
            collect(inner, kind, out);
    }
}

// The weights of a node as a float tensor of `rank` dimensions, if they are a constant.
std::optional<at::Tensor> constantWeights(Node *node, long rank)
{
    const auto weight = torch::jit::toIValue(node->input(1));
    if (!weight || !weight->isTensor())
        return std::nullopt;
    const at::Tensor w = weight->toTensor();
    if (w.dim() != rank || w.scalar_type() != at::kFloat)
        return std::nullopt;
    return w;
}

std::optional<std::vector<int64_t>> constantInts(torch::jit::Value *value)
{
    const auto ints = torch::jit::toIValue(value);
    if (!ints || !ints->isIntList())
        return std::nullopt;
    return ints->toIntVector();
}

// A node of `kind` that can become int8: constant float weights, a constant (or no) bias, and
// for a convolution no dilation and a window large enough in each group.
bool eligible(Node *node, Layers kind)
{
    const auto bias = torch::jit::toIValue(node->input(2));
    if (!bias || !(bias->isTensor() || bias->isNone()))
        return false;
    if (kind == Layers::linear)
        return constantWeights(node, 2).has_value();
    const auto w = constantWeights(node, 3);
    const auto stride = constantInts(node->input(3));
    const auto groups = torch::jit::toIValue(node->input(6));
    const auto padding = constantInts(node->input(4));
    return w && w->size(1) * w->size(2) >= kSmallestConvWindow && stride && stride->size() == 1 && padding &&
           padding->size() == 1 && constantInts(node->input(5)) == std::vector<int64_t>{1} && groups &&
           groups->isInt() && groups->toInt() >= 1 && w->size(0) % groups->toInt() == 0;
}

// The int8 layer for weights [out, in] in `groups` blocks of output channels, and the node's bias.
c10::IValue int8Layer(const at::Tensor &w, Node *node, int64_t groups = 1)
{
    std::optional<at::Tensor> bias;
    if (const auto b = torch::jit::toIValue(node->input(2)); b && b->isTensor())
        bias = b->toTensor();
    std::vector<at::Tensor> qweights;
    for (const at::Tensor &block : w.chunk(groups, 0)) {
        // Symmetric per output channel: the largest magnitude of a row maps to 127.
        const at::Tensor scales = (block.abs().amax(1).to(at::kDouble) / 127.0).clamp_min(1e-12);
        const at::Tensor zeroPoints = at::zeros({block.size(0)}, at::kLong);
        qweights.push_back(at::quantize_per_channel(block.contiguous(), scales, zeroPoints, 0, at::kQInt8));
    }
    return Int8Linear::make(std::move(qweights), bias);
}

// The replacement of an eligible node: quendal::int8_linear(input, layer), or for a convolution
// quendal::int8_conv1d(input, layer, kernel, stride, padding) with the filters flattened into
// the rows.
Node *replacement(Node *node, Layers kind)
{
    torch::jit::Graph &graph = *node->owningGraph();
    if (kind == Layers::linear) {
        torch::jit::Value *layer = graph.insertConstant(int8Layer(*constantWeights(node, 2), node));
        return graph.create(Int8Linear::op(), {node->input(0), layer});
    }
    const at::Tensor w = *constantWeights(node, 3);
    const int64_t groups = torch::jit::toIValue(node->input(6))->toInt();
    torch::jit::Value *layer = graph.insertConstant(int8Layer(w.reshape({w.size(0), -1}), node, groups));
    torch::jit::Value *kernel = graph.insertConstant(w.size(2));
    torch::jit::Value *stride = graph.insertConstant(constantInts(node->input(3))->at(0));
    torch::jit::Value *padding = graph.insertConstant(constantInts(node->input(4))->at(0));
    return graph.create(Int8Linear::convOp(), {node->input(0), layer, kernel, stride, padding});
}

} // namespace

int apply(torch::jit::Module &frozen, Layers kind, int which)
{
    const std::shared_ptr<torch::jit::Graph> graph = frozen.get_method("forward").graph();
    std::vector<Node *> nodes;
    collect(graph->block(), kind == Layers::linear ? kLinear : kConv1d, nodes);
    int rewritten = 0;
    int index = 0;
    for (Node *node : nodes) {
        if (!eligible(node, kind) || (which >= 0 && index++ != which))
            continue;
        torch::jit::WithInsertPoint insertBefore(node);
        Node *int8 = graph->insertNode(replacement(node, kind));
        int8->output()->setType(node->output()->type());
        node->output()->replaceAllUsesWith(int8->output());
        node->destroy();
        ++rewritten;
    }
    torch::jit::EliminateDeadCode(graph);
    return rewritten;
}

} // namespace quendal::Int8Quantization
