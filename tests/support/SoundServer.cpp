/*
 * Runs a private pulseaudio daemon in a temporary folder, with a null sink as loudspeaker and a
 * named pipe as microphone, so that sound code can be tested without hardware. start() writes the
 * daemon's script, spawns it and waits until pactl gets an answer; feeding and capturing are
 * refused unless it runs. A thread writes samples into the pipe at real-time pace, while a parec
 * process records what the sink plays. stop() ends the feed and the capture before the daemon they
 * depend on.
 */
#include "support/SoundServer.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sndfile.h>

// POSIX leaves it to the program to declare this variable.
extern char **environ;

namespace quendal::testing {

namespace {

using Clock = std::chrono::steady_clock;

QByteArray envEntry(const char *name, const QString &value) { return QByteArray(name) + '=' + value.toLocal8Bit(); }

} // namespace

SoundServer::SoundServer(Options options) : m_options(options) {}

// Joins the feed thread too: destroying a std::thread that is still joinable would terminate the
// program.
SoundServer::~SoundServer() { stop(); }

// Both statics are set up once, on the first call, so a failed start is not tried again here and
// the caller gets a server that does not run. After a good start the whole process is pointed at
// it.
SoundServer &SoundServer::shared()
{
    static SoundServer server;
    static const bool started = [] {
        const bool ok = server.start();
        if (ok)
            server.useInThisProcess();
        return ok;
    }();
    (void)started;
    return server;
}

// The script, the clients' address and the check for readiness all take the socket's path from
// here, so they cannot drift apart.
QString SoundServer::socketPath() const { return m_dir.filePath(QStringLiteral("native")); }
QString SoundServer::micPipePath() const { return m_dir.filePath(QStringLiteral("mic.pipe")); }
QString SoundServer::address() const { return QStringLiteral("unix:") + socketPath(); }

// For child processes: a copy of this process's environment with the server's address set, leaving
// the process itself unchanged.
QProcessEnvironment SoundServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), address());
    return env;
}

// Changes the environment of the whole process, so it has to come before the code under test
// connects to a sound server.
void SoundServer::useInThisProcess() const { qputenv("PULSE_SERVER", address().toLocal8Bit()); }

// Does nothing when the server already runs. On failure it returns false and leaves the reason in
// m_error.
bool SoundServer::start()
{
    if (isRunning())
        return true;
    m_error.clear();
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (daemon.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty()) {
        m_error = QStringLiteral("pulseaudio or pactl is not installed (tools/setup.sh installs them)");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the sound server");
        return false;
    }
    QDir(m_dir.path()).mkpath(QStringLiteral("run"));
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));

    // The script replaces default.pa: only what the tests use, nothing that looks for hardware.
    const QString script = m_dir.filePath(QStringLiteral("server.pa"));
    {
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_error = QStringLiteral("cannot write ") + script;
            return false;
        }
        // The arg() with four texts fills %1 to %4 in one pass; each later call takes the lowest
        // marker left, so the rate must come before the channels. The sink's and the source's
        // names are each used twice, to create the device and to make it the default.
        file.write(QStringLiteral("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
                                  "load-module module-null-sink sink_name=%2 rate=48000 channels=2\n"
                                  "load-module module-pipe-source source_name=%3 file=%4 format=s16le rate=%5 channels=%6\n"
                                  "set-default-sink %2\n"
                                  "set-default-source %3\n")
                       .arg(socketPath(), QString::fromLatin1(kSink), QString::fromLatin1(kMicrophone), micPipePath())
                       .arg(m_options.micRate)
                       .arg(m_options.micChannels)
                       .toLocal8Bit());
    }

    // As root pulseaudio only warns (it wants --system, which we do not want: that one serves
    // every user of the machine). Home, config and runtime folders all point into our folder.
    std::vector<QByteArray> args{daemon.toLocal8Bit(),
                                 "-n",
                                 "--daemonize=no",
                                 "--system=no",
                                 "--exit-idle-time=-1",
                                 "--disallow-exit",
                                 "--use-pid-file=no",
                                 "--realtime=no",
                                 "--high-priority=no",
                                 "--disable-shm=yes",
                                 "--log-target=stderr",
                                 "-F",
                                 script.toLocal8Bit()};
    // Inherited values of the variables set below are dropped first, since a name listed twice
    // could still yield the old value. Entries with PULSE_ go as well, so that the user's own
    // sound settings do not reach the daemon.
    std::vector<QByteArray> env;
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!entry.startsWith("HOME=") && !entry.startsWith("XDG_RUNTIME_DIR=") && !entry.startsWith("XDG_CONFIG_HOME=")
            && !entry.startsWith("PULSE_"))
            env.push_back(entry);
    }
    env.push_back(envEntry("HOME", m_dir.path()));
    env.push_back(envEntry("XDG_RUNTIME_DIR", m_dir.filePath(QStringLiteral("run"))));
    env.push_back(envEntry("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config"))));

    // These arrays point into args and env, which must therefore stay alive and unchanged until
    // posix_spawn has returned. Each has to end with a null pointer.
    std::vector<char *> argv, envp;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const QByteArray logPath = m_dir.filePath(QStringLiteral("server.log")).toLocal8Bit();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in this order: stderr is made a copy of stdout after stdout was
    // opened on the log, so the daemon's messages land in server.log.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] has to be the full path found above. It returns
    // the error number instead of setting errno, hence strerror(rc).
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        m_error = QStringLiteral("cannot start pulseaudio: ") + QString::fromLocal8Bit(std::strerror(rc));
        return false;
    }
    // Set before the wait, because both waitUntilAnswering() and stop() work on m_pid.
    m_pid = pid;
    if (!waitUntilAnswering()) {
        QFile log(QString::fromLocal8Bit(logPath));
        // The end of the log, at most 600 bytes, is where a daemon that gave up says why.
        const QString tail = log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(600)) : QString();
        stop();
        m_error = QStringLiteral("pulseaudio did not come up: ") + tail;
        return false;
    }
    return true;
}

// Polls every 100 ms until the socket exists and pactl gets an answer. The deadline is looked at
// between rounds, so a pactl call that hangs can stretch the wait beyond ten seconds.
bool SoundServer::waitUntilAnswering()
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        int status = 0;
        // With WNOHANG, waitpid gives 0 while the daemon runs and its pid once it has ended. That
        // call also reaps it, so m_pid is cleared: the number may soon belong to another process,
        // which stop() must not signal.
        if (waitpid(static_cast<pid_t>(m_pid), &status, WNOHANG) == m_pid) {
            m_pid = 0;
            return false;
        }
        // The file check comes first, as it spares starting a pactl process while there is nothing
        // to connect to.
        if (QFile::exists(socketPath()) && pactl({QStringLiteral("info")}).has_value())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The feed goes first: writing to a pipe that nobody reads any more raises SIGPIPE, which by
// default ends the process. The capture goes next, so that parec can finish its file while the
// server still answers. Without a daemon the rest is skipped.
void SoundServer::stop()
{
    m_stopFeed = true;
    waitForFeed();
    // Lowered again after the join, or the next feed would end before its first block.
    m_stopFeed = false;
    stopCapturingOutput();
    if (m_pid <= 0)
        return;
    const pid_t pid = static_cast<pid_t>(m_pid);
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    int status = 0;
    // Waits for the daemon to leave by itself and reaps it, so no zombie remains. After five
    // seconds it is killed, and the wait that follows has no time limit.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_pid = 0;
}

// Runs pactl against this server, whether or not useInThisProcess() was called. Nothing is
// returned when it did not start, took over five seconds, crashed or exited with an error; an
// empty text means that it succeeded and printed nothing.
std::optional<QString> SoundServer::pactl(const QStringList &arguments) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // Ends a pactl that hangs before its QProcess goes out of scope.
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Waits until some client records from the microphone, so that a test does not feed samples before
// anyone listens. If the source has index 2, an output line starting with 5, a tab and 2 matches;
// whole fields are compared, so 2 is not taken for 12.
bool SoundServer::waitForMicrophoneClient(int timeoutMs) const
{
    // "list short" lines: index, then (for outputs) the index of the source they record from.
    QString micIndex;
    const auto sources = pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")});
    for (const QString &line : sources.value_or(QString()).split(QLatin1Char('\n')))
        if (line.section(QLatin1Char('\t'), 1, 1) == QLatin1String(kMicrophone))
            micIndex = line.section(QLatin1Char('\t'), 0, 0);
    if (micIndex.isEmpty())
        return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Looks at least once, even with a timeout of 0.
    do {
        const auto outputs = pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")});
        for (const QString &line : outputs.value_or(QString()).split(QLatin1Char('\n')))
            if (line.section(QLatin1Char('\t'), 1, 1) == micIndex)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < deadline);
    return false;
}

// Reads the whole file into memory and hands it to the other overload. False when it cannot be
// opened, has another rate or channel count than the microphone, holds no samples, or the feed
// cannot start.
bool SoundServer::feedMicrophone(const QString &wavPath)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(wavPath).constData(), SFM_READ, &info);
    if (!file)
        return false;
    std::vector<qint16> frames;
    // The pipe carries bare samples without a header, and nothing here resamples: a file of
    // another rate would play at the wrong speed.
    if (info.samplerate == m_options.micRate && info.channels == m_options.micChannels) {
        frames.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
        // libsndfile counts frames, one sample per channel, so 480 stereo frames make 960 values.
        // The second resize cuts the buffer to what was really read.
        frames.resize(static_cast<std::size_t>(sf_readf_short(file, frames.data(), info.frames) * info.channels));
    }
    sf_close(file);
    return !frames.empty() && feedMicrophone(std::move(frames));
}

// Returns as soon as the thread is started; waitForFeed() tells how it went. A finished feed stays
// joinable until then, so it must be waited for before the next one. The samples must already have
// the microphone's rate and channels.
bool SoundServer::feedMicrophone(std::vector<qint16> interleaved)
{
    if (!isRunning() || m_feed.joinable())
        return false;
    m_feedOk = false;
    m_feed = std::thread([this, pcm = std::move(interleaved)] {
        // The server holds the pipe open for reading, so this open does not block.
        const int fd = ::open(QFile::encodeName(micPipePath()).constData(), O_WRONLY);
        if (fd < 0)
            return;
        // 10 ms blocks at the pace of a real microphone, so the client sees a steady stream.
        const std::size_t block = static_cast<std::size_t>(m_options.micRate / 100 * m_options.micChannels);
        const auto begin = Clock::now();
        bool ok = true;
        // At 48000 Hz with two channels a block is 480 * 2 = 960 values or 1920 bytes; the last
        // one may be shorter. The stop flag is checked between blocks.
        for (std::size_t at = 0, n = 0; at < pcm.size() && ok && !m_stopFeed; at += block, ++n) {
            // Block n is due 10 * n ms after the beginning, not 10 ms after the one before, so
            // small delays do not add up over a long file.
            std::this_thread::sleep_until(begin + std::chrono::milliseconds(10 * n));
            const char *bytes = reinterpret_cast<const char *>(pcm.data() + at);
            std::size_t left = std::min(block, pcm.size() - at) * sizeof(qint16);
            while (left > 0) {
                // A write may take fewer bytes than offered; the loop goes on with the rest.
                const ssize_t written = ::write(fd, bytes, left);
                if (written <= 0) {
                    ok = false;
                    break;
                }
                bytes += written;
                left -= static_cast<std::size_t>(written);
            }
        }
        ::close(fd);
        m_feedOk = ok && !m_stopFeed;
    });
    return true;
}

// True when all samples were written. False after an error or an early stop, and also when there
// is no feed to wait for, as on a second call.
bool SoundServer::waitForFeed()
{
    if (!m_feed.joinable())
        return false;
    m_feed.join();
    return m_feedOk;
}

// Records the sink's monitor, that is what programs play, as a mono WAV file of 32-bit floats. One
// capture at a time; true means that parec has started, not that it is already recording.
bool SoundServer::startCapturingOutput(const QString &wavPath, int rate)
{
    if (!isRunning() || m_capture)
        return false;
    m_capture = new QProcess;
    m_capture->setProcessEnvironment(environment());
    m_capture->start(QStringLiteral("parec"),
                     {QStringLiteral("--device=") + QString::fromLatin1(kSinkMonitor), QStringLiteral("--format=float32le"),
                      QStringLiteral("--rate=%1").arg(rate), QStringLiteral("--channels=1"),
                      QStringLiteral("--file-format=wav"), wavPath});
    if (!m_capture->waitForStarted(5000)) {
        // Cleared so that a later call is not refused as if a capture were running.
        delete m_capture;
        m_capture = nullptr;
        return false;
    }
    return true;
}

bool SoundServer::stopCapturingOutput()
{
    if (!m_capture)
        return false;
    // parec closes its file properly on SIGTERM.
    m_capture->terminate();
    const bool ended = m_capture->waitForFinished(5000);
    // The kill keeps a hanging parec from outliving the test; its file may then be incomplete, so
    // the result is false.
    if (!ended) {
        m_capture->kill();
        m_capture->waitForFinished(1000);
    }
    // A parec that SIGTERM simply killed would count as a crash; a normal exit shows that it
    // handled the signal. Its exit code is not looked at.
    const bool clean = ended && m_capture->exitStatus() == QProcess::NormalExit;
    delete m_capture;
    m_capture = nullptr;
    return clean;
}

} // namespace quendal::testing
