// Parsing a pasted AI-chat answer of about 1 MB: a plausible word table, and an absurd paste
// of nothing but bold marks on one line (which must stay linear).
#include <benchmark/benchmark.h>

#include <string>

#include "core/wordimport/WordImport.h"

namespace {

constexpr std::size_t kPasteBytes = 1 << 20;

std::string tableAnswer()
{
    std::string text = "| Artikel | Wort | Plural | Übersetzung | Beispiel | Übersetzung des Satzes |\n|---|---|---|---|---|---|\n";
    for (int n = 0; text.size() < kPasteBytes; ++n)
        text += "| der | **Tisch" + std::to_string(n) + "** | die Tische | table | Der Tisch ist `neu`. | The table is new. |\n";
    return text;
}

void BM_ParseTableAnswer(benchmark::State &state)
{
    const std::string text = tableAnswer();
    for (auto _ : state)
        benchmark::DoNotOptimize(quendal::WordImport::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ParseBoldMarksOnly(benchmark::State &state)
{
    std::string text;
    while (text.size() < kPasteBytes)
        text += "**";
    for (auto _ : state)
        benchmark::DoNotOptimize(quendal::WordImport::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

} // namespace

BENCHMARK(BM_ParseTableAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseBoldMarksOnly)->Unit(benchmark::kMillisecond);
