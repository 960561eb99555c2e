// Cold start of the real executable to its first frame, off-screen, in a fresh home folder each
// time (no settings, no package): wall time from launching the process until it reports the
// frame. "inProcessMs" is the same span measured inside the process from the entry of main;
// "syllablesMs" is when the hyphenation patterns, loaded after the first frame, have arrived.
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "QuendalPaths.h"

namespace {

void BM_ColdStartToFirstFrame(benchmark::State &state)
{
    double inProcess = 0;
    double syllables = 0;
    for (auto _ : state) {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess app;
        app.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        app.start(QString::fromUtf8(QUENDAL_APP_EXECUTABLE), {QStringLiteral("--startup-probe")});
        QByteArray out;
        while (!out.contains("first frame ") || !out.endsWith('\n')) {
            if (!app.waitForReadyRead(30000)) {
                state.SkipWithError("no first frame");
                return;
            }
            out += app.readAllStandardOutput();
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        const qsizetype at = out.indexOf("first frame ") + 12;
        inProcess += out.mid(at, out.indexOf('\n', at) - at).toDouble();
        app.waitForFinished(30000);
        out += app.readAllStandardOutput();
        if (const qsizetype line = out.indexOf("syllables "); line >= 0) {
            const qsizetype ms = out.indexOf(' ', line + 10) + 1;
            syllables += out.mid(ms, out.indexOf('\n', ms) - ms).toDouble();
        }
    }
    state.counters["inProcessMs"] = benchmark::Counter(inProcess / double(state.iterations()));
    state.counters["syllablesMs"] = benchmark::Counter(syllables / double(state.iterations()));
}

} // namespace

BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
