#pragma once
// A private PulseAudio server for tests of the real audio backends. It runs on its own runtime
// folder and socket (never the user's), with
//   - a null sink "out", the default sink: whatever is played lands on "out.monitor";
//   - a pipe source "mic", the default source: a microphone that hears exactly the PCM written
//     into it (feedMicrophone), and nothing at all while nothing is written.
// Works as root (CI): no D-Bus, no realtime scheduling, no shared memory, anonymous clients.
//
// Qt Multimedia connects to one server per process at its first use, so tests share one server:
//   SoundServer &server = SoundServer::shared();   // started once, stopped at exit
//   if (!server.isRunning()) GTEST_SKIP() << server.error();
//   server.feedMicrophone(wavPath);  …  ASSERT_TRUE(server.waitForFeed());
#include <atomic>
#include <vector>
#include <optional>
#include <thread>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quendal::testing {

class SoundServer {
public:
    struct Options {
        // The microphone's PCM format (16-bit little-endian); WAVs fed to it must match.
        int micRate = 48000;
        int micChannels = 2;
    };

    static constexpr char kSink[] = "out";
    static constexpr char kSinkMonitor[] = "out.monitor";
    static constexpr char kMicrophone[] = "mic";

    SoundServer() : SoundServer(Options{}) {}
    explicit SoundServer(Options options);
    ~SoundServer();
    SoundServer(const SoundServer &) = delete;
    SoundServer &operator=(const SoundServer &) = delete;

    // The process's server: started at the first call with default options, this process's
    // clients pointed at it (useInThisProcess), stopped when the process exits. Call it before
    // anything touches Qt Multimedia.
    static SoundServer &shared();

    // Starts the daemon and waits (up to 10 s) until it answers; false with error() set when
    // pulseaudio is missing or does not come up. Starting a running server does nothing.
    bool start();
    // Stops the daemon (and any feed or output capture) and waits for it to end.
    void stop();
    bool isRunning() const { return m_pid > 0; }
    QString error() const { return m_error; }
    const Options &options() const { return m_options; }

    // "unix:<socket>", the value of PULSE_SERVER for clients.
    QString address() const;
    // The environment tools need to reach this server.
    QProcessEnvironment environment() const;
    // Points this process's PulseAudio clients (Qt Multimedia) at the server.
    void useInThisProcess() const;
    // Runs pactl against the server; its standard output, or nothing when it fails.
    std::optional<QString> pactl(const QStringList &arguments) const;

    // Waits until some client records from "mic" (a pipe source drops what nobody records).
    bool waitForMicrophoneClient(int timeoutMs = 5000) const;
    // Writes the frames of a 16-bit WAV (rate and channels as the microphone's) into "mic" at
    // real-time pace, on a thread of its own; returns at once. False when a feed still runs.
    bool feedMicrophone(const QString &wavPath);
    // Writes raw interleaved 16-bit frames instead of a file.
    bool feedMicrophone(std::vector<qint16> interleaved);
    // Waits for the feed to end: true when every frame was written.
    bool waitForFeed();

    // Records "out.monitor" into a WAV file (float32, one channel, at `rate`) until
    // stopCapturingOutput, which returns whether the recorder ended cleanly.
    bool startCapturingOutput(const QString &wavPath, int rate = 16000);
    bool stopCapturingOutput();

private:
    QString socketPath() const;
    QString micPipePath() const;
    bool waitUntilAnswering();

    Options m_options;
    QTemporaryDir m_dir;
    qint64 m_pid = 0;
    QString m_error;
    std::thread m_feed;
    std::atomic<bool> m_feedOk{false};
    std::atomic<bool> m_stopFeed{false};
    QProcess *m_capture = nullptr;
};

} // namespace quendal::testing
