// The test sound server: its devices exist, its microphone hears exactly what is fed, and it
// goes away when stopped.
#include <cmath>
#include <cstring>
#include <vector>

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/SoundServer.h"

using quendal::testing::SoundServer;

TEST(SoundServerTest, OffersOutputMonitorAndMicrophoneAsDefaults)
{
    SoundServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const auto sources = server.pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")});
    ASSERT_TRUE(sources.has_value());
    EXPECT_TRUE(sources->contains(QLatin1String(SoundServer::kSinkMonitor)));
    // The tab closes the name column of the short listing, so a longer name that merely begins
    // with "mic" does not match.
    EXPECT_TRUE(sources->contains(QLatin1String("mic\t")));
    const auto source = server.pactl({QStringLiteral("get-default-source")});
    const auto sink = server.pactl({QStringLiteral("get-default-sink")});
    // Both optionals must hold a value before they are dereferenced below.
    ASSERT_TRUE(source && sink);
    EXPECT_EQ(source->trimmed(), QLatin1String(SoundServer::kMicrophone));
    EXPECT_EQ(sink->trimmed(), QLatin1String(SoundServer::kSink));

    server.stop();
    EXPECT_FALSE(server.isRunning());
    // With the server stopped, the same call that worked above yields no value.
    EXPECT_FALSE(server.pactl({QStringLiteral("info")}).has_value());
}

TEST(SoundServerTest, MicrophoneDeliversTheFedFramesUnchanged)
{
    // The microphone has the rate and channel count that the recorder asks for, so no resampling
    // or mixing alters the bytes.
    SoundServer server(SoundServer::Options{.micRate = 16000, .micChannels = 1});
    ASSERT_TRUE(server.start()) << server.error().toStdString();

    QProcess recorder;
    // Without this environment parec would look for the session's own sound server instead of the
    // test's.
    recorder.setProcessEnvironment(server.environment());
    recorder.start(QStringLiteral("parec"), {QStringLiteral("--device=mic"), QStringLiteral("--format=s16le"),
                                             QStringLiteral("--rate=16000"), QStringLiteral("--channels=1"),
                                             QStringLiteral("--raw")});
    ASSERT_TRUE(recorder.waitForStarted(5000));
    // The recording stream must exist before the frames arrive: a pipe source keeps nothing.
    ASSERT_TRUE(server.waitForMicrophoneClient());

    // 4000 samples are a quarter of a second, or 8000 bytes as 16-bit values.
    std::vector<qint16> tone(4000);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<qint16>(std::lround(8000.0 * std::sin(2 * M_PI * 440.0 * double(i) / 16000.0)));
    ASSERT_TRUE(server.feedMicrophone(tone));
    ASSERT_TRUE(server.waitForFeed());
    QByteArray heard;
    // Reads until all 8000 bytes are there, giving up after 100 waits of 50 ms, about 5 s. A wait
    // that times out is just another round.
    for (int i = 0; i < 100 && heard.size() < qsizetype(tone.size() * 2); ++i) {
        recorder.waitForReadyRead(50);
        heard += recorder.readAllStandardOutput();
    }
    recorder.terminate();
    recorder.waitForFinished(5000);

    // memcmp reads the full length of the tone, so a short recording has to stop the test here.
    // Anything recorded after the tone is ignored.
    ASSERT_GE(heard.size(), qsizetype(tone.size() * 2));
    // Nothing is heard before the feed, so the frames start at the first byte.
    EXPECT_EQ(0, std::memcmp(heard.constData(), tone.data(), tone.size() * 2));
}
