#pragma once
// Records the test sound server's output (16 kHz) while a test plays into it:
//   test::OutputCapture capture(server, dir.filePath("monitor.wav"));
//   ASSERT_TRUE(capture.isRecording());  …play…  const auto heard = capture.finish();
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/audio/AudioFile.h"
#include "support/SoundServer.h"

namespace quendal::test {

class OutputCapture {
public:
    static constexpr int kRate = 16000;

    OutputCapture(testing::SoundServer &server, const QString &path) : m_server(server), m_path(path)
    {
        m_recording = server.startCapturingOutput(path, kRate);
        m_elapsed.start();
        // The recorder's stream is up (50 ms of it are in) before the sound starts.
        if (m_recording) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return samplesSoFar().size() >= kRate / 20; }, 10000));
        }
    }

    bool isRecording() const { return m_recording; }

    // Waits until the recording covers all that was played and a little more (the recorder
    // writes late and in chunks), stops it and returns its samples.
    std::vector<float> finish()
    {
        const auto wanted = 44 + static_cast<qint64>(sizeof(float)) * kRate * (m_elapsed.elapsed() + 400) / 1000;
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(m_path).size() >= wanted; }, 10000));
        EXPECT_TRUE(m_server.stopCapturingOutput());
        m_recording = false;
        return *AudioFile::read(m_path)->samples;
    }

    // The samples recorded so far, while the recording goes on (its header does not know the
    // length yet).
    std::vector<float> samplesSoFar() const
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        const qsizetype data = bytes.indexOf("data");
        if (data < 0 || bytes.size() < data + 8)
            return {};
        std::vector<float> out(static_cast<std::size_t>(bytes.size() - data - 8) / sizeof(float));
        if (out.empty())
            return out; // memcpy may not be handed the null data of an empty vector
        std::memcpy(out.data(), bytes.constData() + data + 8, out.size() * sizeof(float));
        return out;
    }

private:
    testing::SoundServer &m_server;
    QString m_path;
    QElapsedTimer m_elapsed;
    bool m_recording = false;
};

} // namespace quendal::test
