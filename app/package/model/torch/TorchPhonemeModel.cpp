/*
 * Runs a TorchScript module on a take's samples and returns its output as plain rows of floats.
 * The static forward() does the inference and checks type and shape; run() wraps it with the lock,
 * the thread count, the timing and the copy. Each timed run feeds the ThreadChoice that picks the
 * count for the next one.
 */
#include "app/package/model/torch/TorchPhonemeModel.h"

#include <chrono>

#include "app/package/model/ModelContract.h"
#include "app/package/model/torch/TorchErrors.h"
#include "app/package/model/torch/TorchThreads.h"

namespace quendal {

TorchPhonemeModel::TorchPhonemeModel(torch::jit::Module module) : m_module(std::move(module)) {}

at::Tensor TorchPhonemeModel::forward(torch::jit::Module &module, const std::vector<float> &samples, long classCount)
{
    c10::IValue out;
    try {
        c10::InferenceMode inference;
        // The samples are only read; no copy of the input.
        const at::Tensor audio = torch::from_blob(const_cast<float *>(samples.data()),
                                                  {1, static_cast<long>(samples.size())}, at::kFloat);
        out = module.forward({audio});
    } catch (const std::exception &e) {
        throw PhonemeModelError("model run failed: " + TorchErrors::firstLine(e));
    }
    // Checked outside the try, so a wrong output type is not rewrapped as a failed run.
    if (!out.isTensor())
        throw FeatureUnsupported("model output is not a tensor");
    at::Tensor logProbs = out.toTensor();
    if (logProbs.scalar_type() != at::kFloat)
        throw FeatureUnsupported(std::string("model output is ") + c10::toString(logProbs.scalar_type()) +
                                 ", not float32");
    const auto shape = logProbs.sizes();
    const long classes = classCount < 0 && shape.size() == 3 ? shape[2] : classCount;
    ModelContract::check({shape.begin(), shape.end()}, static_cast<std::int64_t>(samples.size()), classes);
    // Callers walk the values through a raw pointer, which needs them in one dense block.
    return logProbs.contiguous();
}

void TorchPhonemeModel::setThreads(ThreadChoice choice)
{
    const std::lock_guard lock(m_mutex);
    m_threads = choice;
}

std::optional<int> TorchPhonemeModel::nextThreads() const
{
    // Shares run()'s mutex, so this waits for a run in progress to end.
    const std::lock_guard lock(m_mutex);
    if (!m_threads)
        return std::nullopt;
    return m_threads->next();
}

PhonemeScoring::Logits TorchPhonemeModel::run(const std::vector<float> &samples) const
{
    const std::lock_guard lock(m_mutex);
    // What use() returns is kept, not what was asked for: it may clamp the count, and record()
    // must learn which count really ran.
    const std::optional<int> threads = m_threads ? std::optional(TorchThreads::use(m_threads->next())) : std::nullopt;
    // Started after the lock is held, so waiting for another run does not count as model time. A
    // run that throws records nothing.
    const auto start = std::chrono::steady_clock::now();
    const at::Tensor out = forward(m_module, samples, -1);
    if (threads)
        m_threads->record(*threads, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                          samples.size());
    const long frames = out.size(1);
    const long classes = out.size(2);
    const float *data = out.data_ptr<float>();
    PhonemeScoring::Logits rows(static_cast<std::size_t>(frames));
    // Frame t starts at t * classes: with 40 classes, frame 2 is elements 80 to 119.
    for (long t = 0; t < frames; ++t)
        rows[static_cast<std::size_t>(t)].assign(data + t * classes, data + (t + 1) * classes);
    return rows;
}

} // namespace quendal
