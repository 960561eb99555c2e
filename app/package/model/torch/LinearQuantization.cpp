/*
 * Replaces float linear nodes in a TorchScript graph with dynamic int8 ones. The nodes are
 * gathered first, then each one's weights are quantized and packed into a graph constant that its
 * replacement reads. Nodes whose weights or bias do not qualify stay as they are and are not
 * counted.
 */
#include "app/package/model/torch/LinearQuantization.h"

#include <optional>
#include <vector>

#include <ATen/core/dispatch/Dispatcher.h>
#include <torch/csrc/jit/ir/constants.h>
#include <torch/csrc/jit/ir/ir.h>
#include <torch/csrc/jit/passes/dead_code_elimination.h>

namespace quendal::LinearQuantization {

namespace {

using torch::jit::Node;

// Descends into nested blocks too, such as the branches of an if or the body of a loop. Gathering
// pointers first keeps the later rewriting from changing a node list while it is being walked.
void collectLinears(torch::jit::Block *block, std::vector<Node *> &out)
{
    for (Node *node : block->nodes()) {
        if (node->kind() == c10::Symbol::fromQualString("aten::linear"))
            out.push_back(node);
        for (torch::jit::Block *inner : node->blocks())
            collectLinears(inner, out);
    }
}

// The packed int8 weights of one layer, or none when its weights are not a constant float matrix.
std::optional<c10::IValue> packWeights(Node *linear)
{
    const auto weight = torch::jit::toIValue(linear->input(1));
    if (!weight || !weight->isTensor())
        return std::nullopt;
    const at::Tensor w = weight->toTensor();
    if (w.dim() != 2 || w.scalar_type() != at::kFloat)
        return std::nullopt;
    c10::optional<at::Tensor> bias;
    // An absent bias is a constant None and passes with the optional left empty; only a value that
    // is not constant yields no result here.
    const auto biasValue = torch::jit::toIValue(linear->input(2));
    if (!biasValue)
        return std::nullopt; // a bias computed at run time
    if (biasValue->isTensor())
        bias = biasValue->toTensor();

    // Symmetric per output channel: the largest magnitude of a row maps to 127.
    const at::Tensor scales = (w.abs().amax(1).to(at::kDouble) / 127.0).clamp_min(1e-12);
    const at::Tensor zeroPoints = at::zeros({w.size(0)}, at::kLong);
    // A row whose largest magnitude is 2.54 gets scale 0.02, so a weight of 1.0 is stored as 50.
    // The lower bound on the scales keeps a row of zeros from dividing by zero.
    const at::Tensor qweight = at::quantize_per_channel(w.contiguous(), scales, zeroPoints, 0, at::kQInt8);

    static const auto prepack = c10::Dispatcher::singleton().findSchemaOrThrow("quantized::linear_prepack", "");
    torch::jit::Stack stack{qweight, bias ? c10::IValue(*bias) : c10::IValue()};
    // The boxed call takes its arguments off the stack and leaves the packed weights as the only
    // entry.
    prepack.callBoxed(&stack);
    return stack.at(0);
}

} // namespace

int apply(torch::jit::Module &frozen)
{
    const std::shared_ptr<torch::jit::Graph> graph = frozen.get_method("forward").graph();
    std::vector<Node *> linears;
    collectLinears(graph->block(), linears);
    // Only the x86 kernels need the narrower activation range against overflow.
    const bool reduceRange = at::globalContext().qEngine() == at::QEngine::FBGEMM;
    int rewritten = 0;
    for (Node *linear : linears) {
        const auto packed = packWeights(linear);
        if (!packed)
            continue;
        // The constants and the new node go in front of the old one, so they are defined before
        // anything that uses the result.
        torch::jit::WithInsertPoint insertBefore(linear);
        torch::jit::Value *params = graph->insertConstant(*packed);
        torch::jit::Value *range = graph->insertConstant(reduceRange);
        Node *dynamic = graph->create(c10::Symbol::fromQualString("quantized::linear_dynamic"),
                                      {linear->input(0), params, range});
        graph->insertNode(dynamic);
        dynamic->output()->setType(linear->output()->type());
        // Uses must move to the new output before destroy, which requires a node whose outputs are
        // no longer used.
        linear->output()->replaceAllUsesWith(dynamic->output());
        linear->destroy();
        ++rewritten;
    }
    // Clears out constants left without a user, such as the float weights of the replaced layers.
    torch::jit::EliminateDeadCode(graph);
    return rewritten;
}

} // namespace quendal::LinearQuantization
