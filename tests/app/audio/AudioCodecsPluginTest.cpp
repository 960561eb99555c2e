// The audio codecs as the application loads them: from their plugin, on first use, by any
// thread; a plugin that cannot be loaded fails decoding, encoding and conversion the way an
// unreadable file, a refused encoding and an unconvertible format fail.
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/audio/AudioCodecsPlugin.h"
#include "app/audio/M4aEncoder.h"
#include "tests/app/audio/AudioTestSignals.h"
#include "tests/app/audio/M4aFixture.h"

using namespace quendal;
using quendal::test::bytesOf;

TEST(AudioCodecsPlugin, AMissingPluginFailsEachCallAsAnUnreadableFileOrFormat)
{
    const std::vector<float> tone = test::sine(440, 4000);
    const QByteArray file = test::encodeM4a(tone, 16000); // the built plugin, found from the tests' folder
    ASSERT_FALSE(file.isEmpty());

    AudioCodecsPlugin missing(QStringLiteral("/nonexistent/") + QLatin1String(AudioCodecsPlugin::kFileName));
    for (int attempt = 0; attempt < 2; ++attempt) { // the second without trying to load again
        EXPECT_THROW(missing.decodeM4a(bytesOf(file)), AudioDecodeError);
        EXPECT_THROW(missing.encodeM4a(tone, 16000, 1, kM4aSpeechBitRate), AudioEncodeError);
        EXPECT_EQ(missing.conversion(PcmLayout{PcmSampleType::int16, 2, 48000}, 16000), nullptr);
    }
    AudioCodecsPlugin built;
    EXPECT_EQ(built.decodeM4a(bytesOf(file)).sampleRate, 16000);
    EXPECT_NE(built.conversion(PcmLayout{PcmSampleType::int16, 2, 48000}, 16000), nullptr);
}

TEST(AudioCodecsPlugin, ThreadsAskingAtOnceShareTheOneObjectAndAMissingEntryIsAnError)
{
    LoadedPlugin<AudioCodecs> plugin(pluginFile(AudioCodecsPlugin::kFileName), "quendal_make_audio_codecs");
    std::vector<AudioCodecs *> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&plugin, &seen, i] { seen[i] = plugin.get(); });
    for (std::thread &thread : threads)
        thread.join();
    ASSERT_NE(seen[0], nullptr) << plugin.error().toStdString();
    for (AudioCodecs *codecs : seen)
        EXPECT_EQ(codecs, seen[0]);

    LoadedPlugin<AudioCodecs> wrongEntry(pluginFile(AudioCodecsPlugin::kFileName), "quendal_no_such_entry");
    EXPECT_EQ(wrongEntry.get(), nullptr);
    EXPECT_TRUE(wrongEntry.error().contains(QStringLiteral("quendal_no_such_entry"))) << wrongEntry.error().toStdString();
}
