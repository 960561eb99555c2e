// The take: chunks in, their level and peak, the elapsed time, the live measurement every
// 8000 samples, the owner's callback, clearing, cutting and writing.
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <unistd.h>

#include <sndfile.h>

#include "RecorderFixture.h"
#include "app/audio/WavFile.h"
#include "app/foundation/errors/ErrorMapping.h"
#include "core/audio/AudioAnalysis.h"
#include "QuendalPaths.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

using Case = RecorderState::Case;

// Test bodies share the fixture's recorder, mic and simulated time. A test that needs other input
// calls setAudio before startRecording.
class AudioRecorderTakeTest : public RecorderFixture {};

// Returns the file's samples interleaved and fills info with its rate, channels and format. A file
// that cannot be opened gives an empty vector, so callers notice it by comparing size or content.
std::vector<float> readWav(const QString &path, SF_INFO &info)
{
    // libsndfile expects the format field to be zero when it opens a file for reading, and callers
    // reuse one info for several files.
    info = SF_INFO{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return {};
    // The buffer counts single floats, frames times channels, while sf_readf_float counts whole
    // frames.
    std::vector<float> out(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(file, out.data(), info.frames);
    sf_close(file);
    return out;
}

TEST_F(AudioRecorderTakeTest, ChunksArriveInOrderAsTheSamplesFed)
{
    const std::vector<float> fed = tone(160000);
    startRecording();
    feed(5);
    // The size is asserted first because std::equal over an empty take would be true without
    // comparing anything.
    ASSERT_EQ(recorder.samples().size(), 5u * 683);
    EXPECT_TRUE(std::equal(recorder.samples().begin(), recorder.samples().end(), fed.begin()));
}

TEST_F(AudioRecorderTakeTest, ASpokenWordFedInChunksWithAStallArrivesWhole)
{
    const QString path = QString::fromUtf8(QUENDAL_TEST_DATA_DIR) + "/audio/guten_morgen_16k.wav";
    // The recorder under test is built on this new input, so the chunks below are delivered
    // through mic and not through feed().
    mic = FakeAudioInput::fromWav(path);
    AudioRecorder word(mic, env.sharedTime());
    SF_INFO info;
    const std::vector<float> expected = readWav(path, info);
    ASSERT_EQ(expected.size(), 15050u);

    std::vector<double> levels;
    word.setOnChunk([&](double level, double) { levels.push_back(level); });
    word.start();
    // Ten chunks before the stall and thirteen after it: 22 * 683 + 24 = 15050 samples.
    mic->deliverChunks(10, 683);
    settle();
    advance(1.0); // the input stalls for a second
    mic->deliverAll(683);
    settle();

    EXPECT_EQ(word.samples(), expected);
    EXPECT_EQ(levels.size(), 23u) << "22 full chunks of 683 and the last 24 samples";
    // Elapsed follows the clock, not the sample count: 15050 samples would be only about 0.94 s.
    EXPECT_NEAR(word.elapsed(), 1.0, 1e-6);
    ASSERT_TRUE(word.liveMeasurement().has_value());
    // The expected value covers the first 12 * 683 = 8196 samples, the take as it stood when the
    // 8000th sample had come in. Later chunks must not have changed it.
    EXPECT_EQ(*word.liveMeasurement(), AudioAnalysis::measure(std::span(expected).first(8196), 16000))
        << "measured once, at 8196 samples; the next waits for 16196";
    // Speech was heard: some chunk was far above the silence floor.
    EXPECT_GT(*std::max_element(levels.begin(), levels.end()), -30);
}

TEST_F(AudioRecorderTakeTest, LevelAndPeakDescribeTheLatestChunkOnly)
{
    struct Chunk {
        const char *name;
        std::vector<float> samples;
        double level, peak;
    };
    // Alternating signs at a constant 0.25 make RMS and peak equal, about -12.04 dB for both.
    std::vector<float> square(400);
    for (std::size_t i = 0; i < square.size(); ++i)
        square[i] = i % 2 ? 0.25f : -0.25f;
    // One sample of 0.8 in 400 separates the two values: RMS is sqrt(0.64 / 400) = 0.04, about -28
    // dB, while the peak is about -1.9 dB. Its negative sign requires the peak to be taken from
    // the magnitude.
    std::vector<float> spike(400, 0.0f);
    spike[17] = -0.8f;
    const std::vector<Chunk> chunks{
        {"square", square, 20 * std::log10(0.25), 20 * std::log10(0.25)},
        {"digital silence", std::vector<float>(683, 1e-6f), -120, -120},
        {"one spike", spike, 20 * std::log10(std::sqrt(0.64 / 400)), 20 * std::log10(0.8)},
        {"full scale", std::vector<float>(300, 1.0f), 0, 0},
    };
    // The chunks are joined into one stream and cut apart again by feeding each one's exact
    // length, so both loops must run in the same order. A loud chunk on either side of the silent
    // one would show up if a level carried over.
    std::vector<float> all;
    for (const Chunk &c : chunks)
        all.insert(all.end(), c.samples.begin(), c.samples.end());
    mic->setAudio(FakeAudioInput::floatFormat(16000, 1), all);
    startRecording();
    for (const Chunk &c : chunks) {
        SCOPED_TRACE(c.name);
        feed(1, qsizetype(c.samples.size()));
        EXPECT_NEAR(recorder.levelDBFS(), c.level, 1e-4);
        EXPECT_NEAR(recorder.peakDBFS(), c.peak, 1e-4);
        // 1e-6f lies a hair below 1e-6, so the plain formula would come out just under -120. The
        // exact comparison demands the clamped value.
        if (c.level == -120) {
            EXPECT_EQ(recorder.levelDBFS(), -120) << "exactly the floor";
            EXPECT_EQ(recorder.peakDBFS(), -120);
        }
    }
}

TEST_F(AudioRecorderTakeTest, OnChunkCountsTheTakeAndElapsedCountsFromTheStart)
{
    std::vector<std::pair<double, double>> calls;
    recorder.setOnChunk([&](double level, double held) { calls.emplace_back(level, held); });
    startRecording();
    // Time and samples advance by different amounts: two steps of 0.25 s give 0.5 s elapsed, while
    // two chunks of 800 samples hold only 0.1 s of sound. Mixing up the two sources would fail
    // here.
    advance(0.25);
    feed(1, 800);
    advance(0.25);
    feed(1, 800);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_DOUBLE_EQ(calls[0].second, 0.05);
    EXPECT_DOUBLE_EQ(calls[1].second, 0.1);
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about -9.03 dB.
    EXPECT_NEAR(calls[1].first, 20 * std::log10(0.5 / std::sqrt(2.0)), 0.05);
    EXPECT_NEAR(recorder.elapsed(), 0.5, 1e-6);
}

TEST_F(AudioRecorderTakeTest, LiveMeasurementComesWithTheTwelfthChunkOf683AndAfterClearingWaitsFor8000New)
{
    QSignalSpy measured(&recorder, &AudioRecorder::liveMeasurementChanged);
    startRecording();
    feed(11);
    EXPECT_FALSE(recorder.liveMeasurement().has_value()) << "7513 samples: too early";
    feed(1);
    ASSERT_TRUE(recorder.liveMeasurement().has_value());
    // Comparing with the whole take is valid only because nothing has been fed since the
    // measurement was made.
    EXPECT_EQ(*recorder.liveMeasurement(), AudioAnalysis::measure(recorder.samples(), 16000));
    EXPECT_DOUBLE_EQ(recorder.liveMeasurement()->duration, 8196.0 / 16000);
    EXPECT_EQ(measured.count(), 1);

    // These 1366 samples count towards the next measurement until the take is cleared. If they
    // still counted afterwards, the tenth new chunk would trigger one; if the old mark at 8196
    // survived, it would take 24 chunks. Eleven without and twelve with a measurement rule out
    // both.
    feed(2);
    recorder.clearSamples();
    EXPECT_TRUE(recorder.samples().empty());
    EXPECT_FALSE(recorder.liveMeasurement().has_value());
    EXPECT_EQ(recorder.state(), RecorderState(Case::recording));
    feed(11);
    EXPECT_FALSE(recorder.liveMeasurement().has_value());
    feed(1);
    ASSERT_TRUE(recorder.liveMeasurement().has_value());
    EXPECT_DOUBLE_EQ(recorder.liveMeasurement()->duration, 8196.0 / 16000);
}

TEST_F(AudioRecorderTakeTest, AChunkArrivingAfterStopIsDropped)
{
    startRecording();
    feed(3);
    mic->deliverChunks(2, 683); // converted on the audio thread, not yet handed over
    recorder.stop(false);
    // Runs the handover still pending from before the stop. Without it the size check would pass
    // merely because the two chunks had not arrived yet.
    settle();
    EXPECT_EQ(recorder.samples().size(), 3u * 683);
}

TEST_F(AudioRecorderTakeTest, StallingInputAddsNothingAndRecordingGoesOn)
{
    startRecording();
    feed(2);
    advance(3.0); // nothing arrives
    settle();
    EXPECT_EQ(recorder.samples().size(), 2u * 683);
    EXPECT_EQ(recorder.state(), RecorderState(Case::recording));
    feed(1);
    EXPECT_EQ(recorder.samples().size(), 3u * 683);
    // The clock ran through the stall, though the take holds just 2049 samples, about 0.13 s.
    EXPECT_NEAR(recorder.elapsed(), 3.0, 1e-6);
}

TEST_F(AudioRecorderTakeTest, ConvertsAStereoInputOfAnotherRateTo16kMono)
{
    // 48 kHz stereo, the same 440 Hz tone in both channels.
    std::vector<float> stereo;
    for (float s : tone(48000, 0.5, 440.0, 48000.0)) {
        stereo.push_back(s);
        stereo.push_back(s);
    }
    mic->setAudio(FakeAudioInput::floatFormat(48000, 2), stereo);
    startRecording();
    // 2048 is no multiple of the 3:1 rate ratio, so the converter has to carry its position from
    // one chunk to the next. Restarting at each chunk would disturb the tone.
    mic->deliverAll(2048);
    settle();
    const auto &got = recorder.samples();
    // One second of input should give 16000 samples; the margin allows for what the converter
    // holds back at the end.
    EXPECT_NEAR(double(got.size()), 16000.0, 64.0);
    // Same level as the tone: channels are averaged, not summed.
    const auto m = AudioAnalysis::measure(std::span(got).subspan(1000, 8000), 16000);
    // Summed channels would peak at 1.0, which is 0 dB, instead of 0.5, about -6.02 dB. The
    // stretch from 1000 to 9000 stays clear of both ends of the conversion.
    EXPECT_NEAR(m.peakDBFS, 20 * std::log10(0.5), 0.1);
}

TEST_F(AudioRecorderTakeTest, CuttingTruncatesAndClampsToTheTake)
{
    recorder.setSamples(tone(16000));
    const auto &take = recorder.samples();
    struct Cut {
        double from, to;
        std::size_t first, count;
    };
    // Times become indices by multiplying with 16000 and dropping the fraction: 0.00009 s is 1.44
    // and 0.00019 s is 3.04, so the cut runs from 1 up to but not including 3. Reversed, empty,
    // NaN and wholly outside ranges give nothing. Infinite bounds must be clamped before they
    // become integers, since converting an out-of-range double is undefined.
    const std::vector<Cut> cuts{
        {0.5, 0.25, 0, 0},      {-1, 0.5, 0, 8000},     {0.5, 9, 8000, 8000},  {0.1, 0.1, 0, 0},
        {0.00009, 0.00019, 1, 2}, {2, 3, 0, 0},         {-INFINITY, INFINITY, 0, 16000}, {NAN, 1, 0, 0},
    };
    for (const Cut &c : cuts) {
        SCOPED_TRACE(::testing::Message() << c.from << " … " << c.to);
        const auto got = recorder.samples(c.from, c.to);
        ASSERT_EQ(got.size(), c.count);
        // For an empty cut the start in the table means nothing, so only its size counts.
        if (c.count) {
            EXPECT_TRUE(std::equal(got.begin(), got.end(), take.begin() + std::ptrdiff_t(c.first)));
        }
    }
}

TEST_F(AudioRecorderTakeTest, WritesFloat16kMonoWaveHoldingExactlyTheSamples)
{
    std::vector<float> take = tone(12000, 0.9);
    take[5] = 1.5f; // beyond full scale: kept as it is, no clipping
    recorder.setSamples(take);
    const QString whole = env.root() + "/whole.wav";
    const QString part = env.root() + "/part.wav";
    recorder.write(whole);
    recorder.write(part, 0.25, 0.5);

    SF_INFO info;
    // Exact equality is possible because the file stores floats. The checks of info must come
    // before the next readWav, which overwrites it.
    EXPECT_EQ(readWav(whole, info), take);
    EXPECT_EQ(info.samplerate, 16000);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // 0.25 s and 0.5 s are samples 4000 and 8000, the end excluded.
    EXPECT_EQ(readWav(part, info), std::vector<float>(take.begin() + 4000, take.begin() + 8000));
    // The trailing star and the Hidden flag also catch leftovers with an added suffix or a leading
    // dot.
    EXPECT_EQ(QDir(env.root()).entryList({"*.wav*"}, QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";
}

// What a failed write must leave: the error of its kind and no file at all.
void expectWriteFails(const std::function<void()> &write, const QString &path, const QString &domain, qint64 code)
{
    // ADD_FAILURE does not leave the function, so a write that wrongly succeeds still reaches the
    // file check below. An exception of another type passes through to the test framework.
    try {
        write();
        ADD_FAILURE() << "no error";
    } catch (const DomainError &error) {
        EXPECT_EQ(error.form().domain, domain) << error.what();
        EXPECT_EQ(error.form().code, code) << error.what();
        EXPECT_FALSE(error.form().description.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(AudioRecorderTakeTest, WriteWithNothingToWriteOrNoFolderFailsAndLeavesNoFile)
{
    const QString path = env.root() + "/take.wav";
    // Must run before setSamples, while the take is still empty.
    expectWriteFails([&] { recorder.write(path); }, path, WavFile::kErrorDomain, 1);
    recorder.setSamples(tone(16000));
    // The take lasts 1 s, so 2 to 3 s selects nothing. That counts as the same error as an empty
    // take, and so does the reversed range after it.
    expectWriteFails([&] { recorder.write(path, 2, 3); }, path, WavFile::kErrorDomain, 1);
    expectWriteFails([&] { recorder.write(path, 0.5, 0.25); }, path, WavFile::kErrorDomain, 1);

    const QString missing = env.root() + "/no such folder/take.wav";
    expectWriteFails([&] { recorder.write(missing); }, missing, "errno", ENOENT);
}

TEST_F(AudioRecorderTakeTest, WriteIntoAReadOnlyFolderFailsAndLeavesNothing)
{
    recorder.setSamples(tone(16000));
    QString folder = env.root() + "/locked";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root writes into any folder a mode forbids; /proc takes no new files from anyone.
    if (::geteuid() == 0)
        folder = "/proc";
    const QString path = folder + "/take.wav";
    try {
        recorder.write(path);
        ADD_FAILURE() << "no error";
    } catch (const DomainError &error) {
        // Just the domain is compared, because the two possible folders can refuse with different
        // errno values.
        EXPECT_EQ(error.form().domain, "errno") << error.what();
    }
    EXPECT_FALSE(QFile::exists(path));
    // /proc holds files of its own, so an empty listing can be expected of the locked folder
    // alone.
    if (folder != "/proc") {
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    // The path is spelled out because folder may have been switched to /proc by now.
    QFile::setPermissions(env.root() + "/locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
