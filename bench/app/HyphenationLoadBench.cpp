// Loading the German hyphenation patterns as the application does (read Debian's file, parse it
// with our loader), the same bytes parsed by libhyphen's own loader (what the application did
// before), and the patterns converted to UTF-8 beforehand. Each iteration is one whole load.
#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>

#include "app/foundation/files/WholeFile.h"
#include "app/speech/HyphenationDictionary.h"
#include "core/visuals/LibhyphenHyphenator.h"
#include "tests/support/LibhyphenReference.h"

using namespace quendal;

namespace {

void BM_HyphenationLoadSystemFile(benchmark::State &state)
{
    const HyphenationDictionary::Load load = HyphenationDictionary::fromFile(QLatin1String(HyphenationDictionary::kSystemFile));
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(load());
        } catch (const std::exception &error) {
            state.SkipWithError(error.what());
            return;
        }
    }
}

void BM_HyphenationLoadWithLibhyphen(benchmark::State &state)
{
    const std::optional<QByteArray> bytes = readWholeFile(QLatin1String(HyphenationDictionary::kSystemFile));
    if (!bytes) {
        state.SkipWithError("no hyphen-de patterns");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(hyphenreference::loadWithLibhyphen(std::string_view(bytes->constData(), std::size_t(bytes->size()))));
}

// The file's first line names its charset; the rest is ISO-8859-1 text.
std::string utf8Patterns()
{
    const std::optional<QByteArray> latin1 = readWholeFile(QLatin1String(HyphenationDictionary::kSystemFile));
    if (!latin1)
        return {};
    const qsizetype firstLineEnd = latin1->indexOf('\n');
    return ("UTF-8" + QString::fromLatin1(latin1->mid(firstLineEnd))).toUtf8().toStdString();
}

void BM_HyphenationLoadUtf8(benchmark::State &state)
{
    const std::string patterns = utf8Patterns();
    if (patterns.empty()) {
        state.SkipWithError("no hyphen-de patterns");
        return;
    }
    for (auto _ : state) {
        auto hyphenator = LibhyphenHyphenator::fromDictionary(patterns);
        if (!hyphenator) {
            state.SkipWithError("UTF-8 patterns not usable");
            return;
        }
        benchmark::DoNotOptimize(hyphenator);
    }
}

} // namespace

BENCHMARK(BM_HyphenationLoadSystemFile)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HyphenationLoadWithLibhyphen)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HyphenationLoadUtf8)->Iterations(5)->Unit(benchmark::kMillisecond);
