// The phoneme model at the size of a large wav2vec2-style recognizer (24 layers of width 1024,
// about 300M parameters, random weights) on 3 s of audio: preparation as float and as int8 (as
// the app prepares: the int8 layers the probe accepts), loading, the real-time factor at 1, 2
// and 4 threads and at the counts the app chooses (0: between one thread and as many as there are
// processors, up to four, at every run), idle or with busy threads per processor started once the
// model is loaded, and the resident memory (at the start, after loading, the peaks of loading and
// of the whole child). Beside the wall time of a run (median and fastest of five), its processor
// time over all threads: on a busy machine it shows how much of the wall time was our work.
//
// The model is made by tools/model/make_test_models.py into the build folder on the first run
// (never by the build, never checked in), then prepared once per variant. Every measurement
// runs in a child process of its own: thread counts are set once per process, and the peak
// memory of a run must not include the preparation's. The parent never touches libtorch.
//
// Run it on chosen processors: taskset -c 6,7 build/bench/model_bench (docs/performance.md)
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/package/model/torch/TorchModelRuntime.h"
#include "app/package/model/torch/TorchThreads.h"
#include "bench/support/BenchModels.h"
#include "bench/support/BusyLoad.h"
#include "QuendalPaths.h"

using namespace quendal;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSamples = 3 * 16000;
constexpr int kTimedRuns = 5;
// Under a background load: two of the choice's tries of the count not in use.
constexpr int kTimedRunsUnderLoad = 16;
const fs::path kFolder = QUENDAL_BENCH_MODEL_DIR;
const fs::path kModel = kFolder / "large.pt";

fs::path prepared(bool int8) { return kFolder / (int8 ? "large.int8.pt" : "large.float.pt"); }

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A memory figure of this process in MB from /proc/self/status ("VmHWM": peak, "VmRSS": now).
double statusMB(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0;
}

double peakRssMB() { return statusMB("VmHWM"); }

// Processor time of this process (all its threads, user and system) and its minor page faults.
struct Usage {
    double cpu_s;
    double faults;
};

Usage usage()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    const auto s = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {s(r.ru_utime) + s(r.ru_stime), double(r.ru_minflt)};
}

// Runs `work` in a child process and returns the numbers it reports, or an "error" entry.
std::map<std::string, double> inChild(const std::function<std::map<std::string, double>()> &work)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {{"error", 1}};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::ostringstream out;
        try {
            for (const auto &[key, value] : work())
                out << key << ' ' << value << '\n';
        } catch (const std::exception &e) {
            std::fprintf(stderr, "model_bench: %s\n", e.what());
            out << "error 1\n";
        }
        const std::string text = out.str();
        (void)!write(fds[1], text.data(), text.size());
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::map<std::string, double> values;
    std::istringstream in(text);
    for (std::string key; in >> key;)
        in >> values[key];
    if (values.empty())
        values["error"] = 1;
    return values;
}

std::vector<float> speechLikeAudio()
{
    std::mt19937 random(29);
    std::normal_distribution<float> noise(0.0f, 0.05f);
    std::vector<float> audio(kSamples);
    for (int i = 0; i < kSamples; ++i)
        audio[std::size_t(i)] = 0.3f * float(std::sin(2 * M_PI * 140.0 * i / 16000.0)) + noise(random);
    return audio;
}

bool ensureModel() { return bench::ensureLargeModel(kModel, QUENDAL_PYTHON, QUENDAL_SOURCE_DIR); }

// Prepares both variants once; their preparation numbers are kept for the report.
std::map<std::string, double> &preparation(bool int8)
{
    static std::map<bool, std::map<std::string, double>> results;
    auto found = results.find(int8);
    if (found != results.end())
        return found->second;
    auto &result = results[int8];
    if (!ensureModel()) {
        result["error"] = 1;
        return result;
    }
    result = inChild([int8] {
        // One thread: the graph passes of a first run compare the model's weights pairwise,
        // and on a busy machine every parallel region of those comparisons waits for its
        // slowest thread.
        TorchThreads::configure(1);
        TorchModelRuntime runtime;
        const auto start = Clock::now();
        const fs::path temporary = prepared(int8).string() + ".new";
        const PreparedModelInfo info =
            runtime.prepare(kModel, temporary, 64,
                            int8 ? TorchModelRuntime::Quantization::automatic : TorchModelRuntime::Quantization::never);
        fs::rename(temporary, prepared(int8));
        return std::map<std::string, double>{{"prepare_s", seconds(Clock::now() - start)},
                                             {"prepare_peak_rss_MB", peakRssMB()},
                                             {"int8_probe_error", info.quantizationError},
                                             {"int8", info.quantized ? 1.0 : 0.0},
                                             {"int8_layers", info.int8Layers},
                                             {"file_MB", double(fs::file_size(prepared(int8))) / 1e6}};
    });
    return result;
}

void BM_PreparedModel(benchmark::State &state, bool int8)
{
    const int threads = int(state.range(0));
    const int busy = int(state.range(1));
    const auto &prep = preparation(int8);
    if (prep.count("error")) {
        state.SkipWithError("the benchmark model could not be made or prepared");
        return;
    }
    for (auto _ : state) {
        const auto numbers = inChild([int8, threads, busy] {
            // At most the processors this process may use: "4" under `taskset -c 6,7` runs on 2.
            // 0: nothing fixed, the counts are the model's own choice, as in the app.
            const int inForce = threads > 0 ? TorchThreads::configure(threads) : TorchThreads::configure();
            TorchModelRuntime runtime;
            const std::vector<float> audio = speechLikeAudio();
            const double before = statusMB("VmRSS");
            const auto loadStart = Clock::now();
            const auto model = runtime.load(prepared(int8), ComputeUnits::all);
            const double load = seconds(Clock::now() - loadStart);
            const double loaded = statusMB("VmRSS");
            const double loadPeak = peakRssMB();
            // The machine gets busy after the model chose its counts on an idle one.
            const bench::BusyLoad background(busy);
            model->run(audio); // the first run sets up kernels and buffers
            std::vector<double> runs;
            const Usage first = usage();
            const int timed = busy > 0 ? kTimedRunsUnderLoad : kTimedRuns;
            for (int i = 0; i < timed; ++i) {
                const auto start = Clock::now();
                benchmark::DoNotOptimize(model->run(audio));
                runs.push_back(seconds(Clock::now() - start));
            }
            const Usage last = usage();
            double total = 0;
            for (const double run : runs)
                total += run;
            std::sort(runs.begin(), runs.end());
            return std::map<std::string, double>{
                {"threads", inForce},
                {"last_run_threads", TorchThreads::current()},
                {"run_min_s", runs.front()},
                {"run_max_s", runs.back()},
                {"run_mean_s", total / double(timed)},
                {"load_s", load},
                {"run_s", runs[runs.size() / 2]},
                {"peak_rss_MB", peakRssMB()},
                {"start_rss_MB", before},
                {"loaded_rss_MB", loaded},
                {"load_peak_rss_MB", loadPeak},
                // Includes the background load's threads when there is one.
                {"run_cpu_s", (last.cpu_s - first.cpu_s) / timed},
                {"run_faults", (last.faults - first.faults) / timed}};
        });
        if (numbers.count("error")) {
            state.SkipWithError("the model did not load or run");
            return;
        }
        state.SetIterationTime(numbers.at("run_s"));
        state.counters["run_s"] = numbers.at("run_s");
        state.counters["rtf"] = numbers.at("run_s") / 3.0;
        state.counters["load_s"] = numbers.at("load_s");
        for (const char *key : {"threads", "last_run_threads", "run_min_s", "run_max_s", "run_mean_s", "peak_rss_MB",
                                "start_rss_MB", "loaded_rss_MB", "load_peak_rss_MB", "run_cpu_s", "run_faults"})
            state.counters[key] = numbers.at(key);
        for (const auto &[key, value] : prep)
            state.counters[key] = value;
    }
}

} // namespace

// By thread count first, so the cheapest figures come first; then the int8 model with two busy
// threads per processor at 1 and 2 threads and at the app's own choice.
#define QUENDAL_MODEL_RUN(name, int8, threads, busy)                                                                  \
    BENCHMARK_CAPTURE(BM_PreparedModel, name, int8)                                                                   \
        ->ArgNames({"threads", "busy"})                                                                               \
        ->Args({threads, busy})                                                                                       \
        ->Iterations(1)                                                                                               \
        ->UseManualTime()                                                                                             \
        ->Unit(benchmark::kMillisecond)
QUENDAL_MODEL_RUN(int8, true, 1, 0);
QUENDAL_MODEL_RUN(float, false, 1, 0);
QUENDAL_MODEL_RUN(int8, true, 2, 0);
QUENDAL_MODEL_RUN(float, false, 2, 0);
QUENDAL_MODEL_RUN(int8, true, 4, 0);
QUENDAL_MODEL_RUN(float, false, 4, 0);
QUENDAL_MODEL_RUN(int8, true, 0, 0);
QUENDAL_MODEL_RUN(int8, true, 1, 2);
QUENDAL_MODEL_RUN(int8, true, 2, 2);
QUENDAL_MODEL_RUN(int8, true, 0, 2);
