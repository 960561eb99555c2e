// The real runtime on the tiny TorchScript models: preparation, the contract probe, int8
// layers and the numbers the tiny model must give.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/package/model/NotEnoughStorage.h"
#include "app/package/model/torch/TorchModelRuntime.h"
#include "app/package/model/torch/TorchThreads.h"
#include "tests/app/package/model/ModelTestSupport.h"

using namespace quendal;
using namespace quendal::testing;
namespace fs = std::filesystem;

namespace {

fs::path data(const char *name) { return modelData(QString::fromLatin1(name)).toStdString(); }

class TorchModelRuntimeTest : public ::testing::Test {
protected:
    fs::path output() const { return fs::path(m_dir.path().toStdString()) / "prepared.pt"; }

    TorchModelRuntime runtime;
    QTemporaryDir m_dir;
};

// The tiny model's first frame for silence, as python3-torch computes it.
const std::vector<float> kSilenceRow{-0.1123f, -4.1123f, -4.1123f, -3.8123f, -3.7123f, -3.6123f};

void expectRow(const std::vector<float> &row, const std::vector<float> &expected, float tolerance)
{
    ASSERT_EQ(row.size(), expected.size());
    for (std::size_t c = 0; c < row.size(); ++c)
        EXPECT_NEAR(row[c], expected[c], tolerance) << "class " << c;
}

std::size_t argmax(const std::vector<float> &row)
{
    return std::size_t(std::max_element(row.begin(), row.end()) - row.begin());
}

} // namespace

TEST_F(TorchModelRuntimeTest, PreparedTinyModelGivesItsFixedLogProbabilities)
{
    for (auto quantization : {TorchModelRuntime::Quantization::never, TorchModelRuntime::Quantization::automatic}) {
        const bool floatOnly = quantization == TorchModelRuntime::Quantization::never;
        SCOPED_TRACE(floatOnly ? "float" : "automatic");
        const PreparedModelInfo info = runtime.prepare(data("tiny.pt"), output(), 6, quantization);
        // The tiny model's one Linear layer stays well within the tolerance as int8.
        EXPECT_EQ(info.quantized, !floatOnly);
        EXPECT_LE(info.quantizationError, TorchModelRuntime::kQuantizationTolerance);

        const auto model = runtime.load(output(), ComputeUnits::all);
        const float tolerance = floatOnly ? 1e-4f : float(TorchModelRuntime::kQuantizationTolerance);
        const PhonemeScoring::Logits quiet = model->run(silence());
        ASSERT_EQ(quiet.size(), 50u);
        for (const auto &row : quiet)
            expectRow(row, kSilenceRow, tolerance);
        for (const auto &row : model->run(tone()))
            EXPECT_EQ(argmax(row), 1u);
        for (const auto &row : model->run(noise()))
            EXPECT_EQ(argmax(row), 2u);
        // 3 s: 150 frames; a part of a frame at the end gives none.
        EXPECT_EQ(model->run(silence(48000 + 319)).size(), 150u);
    }
}

TEST_F(TorchModelRuntimeTest, ModelsThatBreakTheContractAreRefusedWithAReason)
{
    {
        std::ofstream garbage(fs::path(m_dir.path().toStdString()) / "garbage.pt", std::ios::binary);
        garbage << "PK\x03\x04 not really a TorchScript archive";
    }
    struct Case {
        fs::path file;
        int classes;
        const char *reason;
    };
    const Case cases[] = {
        {data("wrong-rank.pt"), 6, "output [50, 6] is not of rank 3"},
        {data("wrong-classes.pt"), 6, "output [1, 50, 7] has 7 classes, the vocabulary 6"},
        {data("tiny.pt"), 7, "output [1, 50, 6] has 6 classes, the vocabulary 7"},
        {data("wrong-frames.pt"), 6, "has 100 frames for 16000 samples"},
        {data("raising.pt"), 6, "model run failed"},
        {data("infinite.pt"), 6, "not finite"},
        {data("nan.pt"), 6, "not finite"},
        {fs::path(m_dir.path().toStdString()) / "garbage.pt", 6, "cannot load garbage.pt"},
        {fs::path(m_dir.path().toStdString()) / "absent.pt", 6, "cannot load absent.pt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        try {
            runtime.prepare(c.file, output(), c.classes);
            ADD_FAILURE() << "prepared";
        } catch (const PhonemeModelError &e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            // One line for the log, without libtorch's backtrace.
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
        }
        EXPECT_FALSE(fs::exists(output()));
    }
}

TEST_F(TorchModelRuntimeTest, AFullDiskWhileSavingIsAnErrorNotTheEndOfTheProcess)
{
    // Every write to /dev/full fails for want of space.
    try {
        runtime.prepare(data("tiny.pt"), "/dev/full", 6, TorchModelRuntime::Quantization::never);
        ADD_FAILURE() << "prepared";
    } catch (const NotEnoughStorage &e) {
        EXPECT_EQ(std::string(e.what()).rfind(NotEnoughStorage::kText, 0), 0u) << e.what();
    }
}

TEST_F(TorchModelRuntimeTest, LoadingOrRunningABrokenModelThrowsTheModelError)
{
    EXPECT_THROW(runtime.load(data("phoneme_vocab.json"), ComputeUnits::all), PhonemeModelError);
    EXPECT_THROW(runtime.load(data("absent.pt"), ComputeUnits::cpuOnly), PhonemeModelError);
    // A model loaded without preparation still has its runs checked.
    const auto wrongRank = runtime.load(data("wrong-rank.pt"), ComputeUnits::all);
    EXPECT_THROW(wrongRank->run(silence()), PhonemeModelError);
    const auto raising = runtime.load(data("raising.pt"), ComputeUnits::all);
    EXPECT_THROW(raising->run(silence()), PhonemeModelError);
}

TEST_F(TorchModelRuntimeTest, Int8ConvolutionsAndLinearLayersFollowTheFloatModelOnSound)
{
    // conv.pt: a first convolution over the raw audio (too small a window: stays float), three
    // strided ones (one without bias), a padded one in two groups and a Linear layer.
    const fs::path floatFile = fs::path(m_dir.path().toStdString()) / "float.pt";
    EXPECT_EQ(runtime.prepare(data("conv.pt"), floatFile, 6, TorchModelRuntime::Quantization::never).int8Layers, 0);
    const auto floatModel = runtime.load(floatFile, ComputeUnits::all);
    for (auto quantization : {TorchModelRuntime::Quantization::automatic, TorchModelRuntime::Quantization::always}) {
        const PreparedModelInfo info = runtime.prepare(data("conv.pt"), output(), 6, quantization);
        EXPECT_TRUE(info.quantized);
        EXPECT_EQ(info.int8Layers, 5);
        const auto int8Model = runtime.load(output(), ComputeUnits::all);
        // Log-probabilities spread over some 20 units here; int8 moves them by a few tenths at
        // most (a little more somewhere in a thousand frames), a misplaced weight or window by
        // several units. 21 s of noise: the second convolution's rows take two calls.
        // Activations of 7 bits (x86 kernels without VNNI would overflow on 8) take twice the step.
        const float scale = TorchModelRuntime::int8NarrowActivations() ? 2.0f : 1.0f;
        const std::vector<std::pair<std::vector<float>, float>> sounds{
            {tone(), 0.5f}, {noise(), 0.5f}, {tone(16000 * 3 + 100), 0.5f}, {noise(16000 * 21), 1.0f}};
        for (const auto &[sound, eightBitTolerance] : sounds) {
            const float tolerance = eightBitTolerance * scale;
            const PhonemeScoring::Logits expected = floatModel->run(sound);
            const PhonemeScoring::Logits got = int8Model->run(sound);
            ASSERT_EQ(got.size(), expected.size());
            float largest = 0;
            for (std::size_t t = 0; t < got.size(); ++t) {
                ASSERT_EQ(got[t].size(), expected[t].size());
                for (std::size_t c = 0; c < got[t].size(); ++c)
                    largest = std::max(largest, std::abs(got[t][c] - expected[t][c]));
                // The same best class wherever the float model's choice is clear.
                std::vector<float> sorted = expected[t];
                std::sort(sorted.begin(), sorted.end(), std::greater<>());
                if (sorted[0] - sorted[1] > 1.0f) {
                    EXPECT_EQ(argmax(got[t]), argmax(expected[t])) << "frame " << t;
                }
            }
            EXPECT_LE(largest, tolerance) << sound.size() << " samples";
        }
    }
}

TEST_F(TorchModelRuntimeTest, PreparationKeepsTheFasterOfTheInt8AndTheFloatModel)
{
    const fs::path floatFile = fs::path(m_dir.path().toStdString()) / "float.pt";
    runtime.prepare(data("conv.pt"), floatFile, 6, TorchModelRuntime::Quantization::never);
    const auto floatModel = runtime.load(floatFile, ComputeUnits::all);

    // The app's preparation: both probes timed, the faster kept, and what it says is what it made.
    const PreparedModelInfo info = runtime.prepare(data("conv.pt"), output(), 6);
    EXPECT_GT(info.int8Seconds, 0);
    EXPECT_GT(info.floatSeconds, 0);
    EXPECT_EQ(info.keptFloat, info.floatSeconds <= info.int8Seconds);
    EXPECT_EQ(info.quantized, !info.keptFloat);
    EXPECT_EQ(info.int8Layers, info.keptFloat ? 0 : 5);
    const auto kept = runtime.load(output(), ComputeUnits::all);
    const PhonemeScoring::Logits expected = floatModel->run(noise());
    const PhonemeScoring::Logits got = kept->run(noise());
    ASSERT_EQ(got.size(), expected.size());
    float largest = 0;
    for (std::size_t t = 0; t < got.size(); ++t)
        for (std::size_t c = 0; c < got[t].size(); ++c)
            largest = std::max(largest, std::abs(got[t][c] - expected[t][c]));
    // As above: 7-bit activations (x86 without VNNI) take twice the step.
    const float int8Tolerance = TorchModelRuntime::int8NarrowActivations() ? 1.0f : 0.5f;
    EXPECT_LE(largest, info.keptFloat ? 1e-4f : int8Tolerance);
}

TEST_F(TorchModelRuntimeTest, ASmallModelRunsOnOneThreadOnceLoaded)
{
    // The tiny model needs microseconds of processor time: a second thread could only cost.
    TorchThreads::use(TorchThreads::defaultCount());
    runtime.prepare(data("tiny.pt"), output(), 6, TorchModelRuntime::Quantization::never);
    const auto model = runtime.load(output(), ComputeUnits::all);
    EXPECT_EQ(TorchThreads::current(), 1);
    EXPECT_EQ(model->run(silence()).size(), 50u);
}
