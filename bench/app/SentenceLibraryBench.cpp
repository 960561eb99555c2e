// What one sentence costs before it is decoded: finding the level's pack (a size check of its
// data file) and copying the clip's bytes out of the mapped data. The time must not grow with
// the pack: a 64 MB pack costs what a 1 MB one does, because nothing of it is read but the clip.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include "app/audio/sentences/SentenceLibrary.h"
#include "app/foundation/files/AppPaths.h"
#include "app/foundation/log/Diagnostics.h"
#include "app/foundation/time/VirtualTime.h"
#include "tests/support/FakeAudioOutput.h"

namespace {

// About two seconds of speech in AAC.
constexpr qint64 kClipBytes = 32 * 1024;

// A pack of `megabytes` whose data file is sparse: the clips' bytes are never decoded here.
// Returns the number of clips.
int writePack(const QDir &dir, qint64 megabytes)
{
    const qint64 size = megabytes * 1024 * 1024;
    const qint64 clip = kClipBytes;
    const auto count = static_cast<int>(size / clip);
    nlohmann::json clips = nlohmann::json::object();
    for (int i = 0; i < count; ++i)
        clips["clip" + std::to_string(i)] = {{"o", i * clip}, {"b", clip}, {"d", 2.0}, {"v", "vulmo"}};
    QFile index(dir.filePath("sentences-A1.json"));
    index.open(QIODevice::WriteOnly);
    index.write(QByteArray::fromStdString(nlohmann::json{{"clips", clips}}.dump()));
    QFile data(dir.filePath("sentences-A1.bin"));
    data.open(QIODevice::WriteOnly);
    data.resize(size);
    return count;
}

void BM_SentenceClipLookup(benchmark::State &state)
{
    QTemporaryDir dir;
    // The log of a pack's loading goes to a throw-away folder, not the user's.
    quendal::AppPaths::setApplicationSupportDir(dir.filePath("support"));
    const int count = writePack(QDir(dir.path()), state.range(0));
    quendal::VirtualTime time;
    quendal::SentenceLibrary library(std::make_shared<quendal::FakeAudioOutput>(), time);
    library.pointAt(dir.path());
    if (!library.pack("A1")) {
        state.SkipWithError("pack did not load");
        return;
    }
    const QString keys[] = {QStringLiteral("clip0"), QStringLiteral("clip%1").arg(count / 2),
                            QStringLiteral("clip%1").arg(count - 1)};
    std::int64_t copied = 0;
    std::int64_t plays = 0;
    for (auto _ : state) {
        const auto *pack = library.pack("A1");
        auto bytes = quendal::SentenceLibrary::clipBytes(*pack, keys[plays % 3]);
        benchmark::DoNotOptimize(bytes);
        copied += bytes ? bytes->size() : 0;
        ++plays;
    }
    state.counters["bytes_copied_per_play"] = static_cast<double>(copied) / static_cast<double>(plays);
    state.counters["mapped"] = library.pack("A1")->data->isMapped() ? 1 : 0;
    state.counters["pack_MB"] = static_cast<double>(state.range(0));
    quendal::Diagnostics::drain();
    quendal::AppPaths::resetOverrides();
}
BENCHMARK(BM_SentenceClipLookup)->Arg(1)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace
