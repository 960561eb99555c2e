// Aligning and scoring one take: a 3 s take (150 frames) of 40 phones and a 15 s take
// (750 frames) of 200 phones, over a small German-sized vocabulary and a large multilingual
// one. The cost should grow with frames × states. Run as its own process: the first case, a
// 3 s take over 392 tokens, is measured as a fresh process meets it (target: 0.2 ms or less),
// and "firstCallUs" is the process's very first scoring, the learner's first take.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>

#include "core/scoring/PhonemeScoring.h"

using namespace quendal::PhonemeScoring;

namespace {

struct Fixture {
    ClassMap map;
    Logits logits;
    std::vector<std::string> phones;
};

// A vocabulary of `width` tokens: the specials, the known forms with stress variants, then
// sounds the tables do not know (each its own class), as a multilingual recognizer has.
Vocabulary vocabulary(int width)
{
    Vocabulary v{{"<pad>", 0}, {"<s>", 1}, {"</s>", 2}, {"<unk>", 3}, {"|", 4}};
    long long id = 5;
    for (const auto &[name, members] : classGroups("de"))
        for (const auto &form : members)
            for (const std::string &variant : {form, "ˈ" + form})
                if (id < width)
                    v.emplace(variant, id++);
    for (int n = 0; id < width; ++n)
        v.emplace("ɲ" + std::to_string(n), id++);
    return v;
}

Fixture makeFixture(int frames, int phones, int width)
{
    Fixture f{ClassMap(vocabulary(width), "de"), {}, {}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> logit(-8.0f, 0.0f);
    for (int t = 0; t < frames; ++t) {
        std::vector<float> row(static_cast<std::size_t>(width));
        double sum = 0;
        for (auto &v : row) {
            v = logit(rng);
            sum += std::exp(static_cast<double>(v));
        }
        for (auto &v : row)
            v -= static_cast<float>(std::log(sum)); // log-softmax
        f.logits.push_back(std::move(row));
    }
    std::uniform_int_distribution<std::size_t> pick(0, f.map.names.size() - 1);
    for (int k = 0; k < phones; ++k)
        f.phones.push_back(f.map.names[pick(rng)]);
    return f;
}

void BM_ScoreTake(benchmark::State &state)
{
    const int frames = static_cast<int>(state.range(0));
    const int phones = static_cast<int>(state.range(1));
    const int width = static_cast<int>(state.range(2));
    const Fixture f = makeFixture(frames, phones, width);
    // The benchmark library calls this more than once per case and keeps the last call's
    // counters: the first scoring's time is kept for them.
    static double firstCallUs = -1;
    static const std::array firstCase{state.range(0), state.range(1), state.range(2)};
    if (firstCallUs < 0) {
        const auto start = std::chrono::steady_clock::now();
        auto scores = score(f.logits, f.phones, f.map);
        benchmark::DoNotOptimize(scores);
        firstCallUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    if (firstCase == std::array{state.range(0), state.range(1), state.range(2)})
        state.counters["firstCallUs"] = firstCallUs;
    for (auto _ : state) {
        auto scores = score(f.logits, f.phones, f.map);
        benchmark::DoNotOptimize(scores);
    }
    state.SetComplexityN(static_cast<std::int64_t>(frames) * (2 * phones + 1));
    state.counters["classes"] = static_cast<double>(f.map.names.size());
}

// A new workspace for every take: what each call cost before workspaces were kept.
void BM_ScoreTakeFreshWorkspace(benchmark::State &state)
{
    const Fixture f = makeFixture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    for (auto _ : state) {
        Workspace workspace;
        auto scores = score(f.logits, f.phones, f.map, workspace);
        benchmark::DoNotOptimize(scores);
    }
}

} // namespace

// frames, phones, vocabulary width. 150/40 is a 3 s take, 750/200 a 15 s one. The 392-token
// 3 s take comes first, in a process nothing else has warmed.
BENCHMARK(BM_ScoreTake)
    ->ArgNames({"frames", "phones", "vocab"})
    ->Args({150, 40, 392})
    ->Args({150, 40, 96})
    ->Args({300, 80, 96})
    ->Args({750, 200, 96})
    ->Args({750, 200, 392})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_ScoreTakeFreshWorkspace)
    ->ArgNames({"frames", "phones", "vocab"})
    ->Args({150, 40, 392})
    ->Unit(benchmark::kMicrosecond);

// Cost against frames × states at a fixed vocabulary.
BENCHMARK(BM_ScoreTake)
    ->Name("BM_ScoreTake/growth")
    ->Args({150, 40, 96})
    ->Args({300, 80, 96})
    ->Args({450, 120, 96})
    ->Args({600, 160, 96})
    ->Args({750, 200, 96})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
