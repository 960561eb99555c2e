#pragma once
// A microphone for tests, fed from a file or from samples: the test decides when buffers arrive
// and how large they are (683 frames, say), when the input stalls (nothing is delivered), and
// which step fails (permission, session, format, capture). Buffers go to the tap on the calling
// thread; the recorder then hands the chunks to the event loop, so call settle() after feeding.
//   auto mic = FakeAudioInput::fromWav(path);  AudioRecorder recorder(mic);
//   recorder.start(); mic->deliverChunks(12, 683); settle();
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include <QCoreApplication>
#include <QFile>

#include <sndfile.h>

#include "app/audio/AudioInput.h"

namespace quendal::testing {

// Runs the chunk hand-offs (and permission answers) queued so far.
inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class FakeAudioInput final : public AudioInput {
public:
    // 16 kHz mono float of the given samples.
    explicit FakeAudioInput(std::vector<float> samples = {}) { setAudio(floatFormat(16000, 1), std::move(samples)); }

    static QAudioFormat floatFormat(int rate, int channels)
    {
        QAudioFormat format;
        format.setSampleRate(rate);
        format.setChannelCount(channels);
        format.setSampleFormat(QAudioFormat::Float);
        return format;
    }

    // The frames of a sound file, in its own rate and channel count, as float.
    static std::shared_ptr<FakeAudioInput> fromWav(const QString &path)
    {
        auto input = std::make_shared<FakeAudioInput>();
        SF_INFO info{};
        SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
        if (!file)
            return input;
        std::vector<float> frames(static_cast<std::size_t>(info.frames * info.channels));
        sf_readf_float(file, frames.data(), info.frames);
        sf_close(file);
        input->setAudio(floatFormat(info.samplerate, info.channels), std::move(frames));
        return input;
    }

    // Interleaved float frames in `format`; delivery starts again from the first frame.
    void setAudio(const QAudioFormat &format, std::vector<float> interleaved)
    {
        m_format = format;
        m_audio = std::move(interleaved);
        m_position = 0;
    }
    // What inputFormat() reports from now on (a rate of 0: no microphone), audio unchanged.
    void setReportedFormat(const QAudioFormat &format) { m_format = format; }

    // ---- Failures and answers the test chooses
    RecordPermission permission = RecordPermission::granted;
    // The answer to a permission request; none: the request waits for answerPermission().
    std::optional<bool> permissionAnswer = true;
    std::optional<AudioInputError> configureError, activateError, startError;

    void answerPermission(bool granted)
    {
        if (auto answer = std::exchange(m_pendingAnswer, {}))
            answer(granted);
    }

    // ---- What the recorder did
    int configureCalls = 0, activateCalls = 0, deactivateCalls = 0, formatReads = 0, startCalls = 0, stopCalls = 0,
        permissionRequests = 0;
    bool capturing() const { return m_capturing; }
    bool hasTap() const { return static_cast<bool>(m_tap); }
    qsizetype framesLeft() const { return qsizetype(m_audio.size()) / channels() - m_position; }

    // ---- Feeding
    // Sends the next `frames` frames (fewer at the end) as one buffer; the frame count sent.
    // Nothing goes out while not capturing.
    qsizetype deliver(qsizetype frames)
    {
        if (!m_capturing || !m_tap)
            return 0;
        frames = std::min(frames, framesLeft());
        if (frames <= 0)
            return 0;
        QByteArray bytes(reinterpret_cast<const char *>(m_audio.data() + m_position * channels()),
                         frames * channels() * qsizetype(sizeof(float)));
        m_position += frames;
        m_tap(QAudioBuffer(bytes, m_format));
        return frames;
    }
    // `count` buffers of `frames` each; the frame count sent.
    qsizetype deliverChunks(int count, qsizetype frames)
    {
        qsizetype sent = 0;
        for (int i = 0; i < count; ++i)
            sent += deliver(frames);
        return sent;
    }
    qsizetype deliverAll(qsizetype frames)
    {
        qsizetype sent = 0;
        while (qsizetype n = deliver(frames))
            sent += n;
        return sent;
    }
    // The hardware changed.
    void changeConfiguration() { emit configurationChanged(); }

    // ---- AudioInput
    RecordPermission recordPermission() const override { return permission; }
    void requestRecordPermission(std::function<void(bool)> answer) override
    {
        ++permissionRequests;
        if (permissionAnswer)
            answer(*permissionAnswer);
        else
            m_pendingAnswer = std::move(answer);
    }
    void configureSession() override
    {
        ++configureCalls;
        if (configureError)
            throw *configureError;
    }
    void activateSession() override
    {
        ++activateCalls;
        if (activateError)
            throw *activateError;
    }
    void deactivateSession() override { ++deactivateCalls; }
    QAudioFormat inputFormat() override
    {
        ++formatReads;
        return m_format;
    }
    void installTap(Tap tap) override { m_tap = std::move(tap); }
    void startCapture() override
    {
        ++startCalls;
        if (startError)
            throw *startError;
        m_capturing = true;
    }
    void stopCapture() override
    {
        ++stopCalls;
        m_capturing = false;
    }

private:
    qsizetype channels() const { return std::max(1, m_format.channelCount()); }

    QAudioFormat m_format;
    std::vector<float> m_audio;
    qsizetype m_position = 0;
    Tap m_tap;
    bool m_capturing = false;
    std::function<void(bool)> m_pendingAnswer;
};

} // namespace quendal::testing
