#pragma once
// A redis-server of the test's own on a free loopback port, without persistence, stopped by its
// pid when the test ends. Tests skip when Debian's redis-server is not installed.
#include <csignal>

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace quendal::testing {

class RedisServerProcess {
public:
    static bool isInstalled() { return !QStandardPaths::findExecutable(QStringLiteral("redis-server")).isEmpty(); }

    // Starts it; false when it does not answer on its port.
    bool start()
    {
        for (int attempt = 0; attempt < 3 && m_port == 0; ++attempt) {
            const quint16 port = freePort();
            if (run(port))
                m_port = port;
        }
        return m_port != 0;
    }

    // Starts it again on its port, empty (after stop()).
    bool restart() { return m_port != 0 && run(m_port); }

    void stop()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill(); // by its pid
            m_program.waitForFinished(5000);
        }
    }

    // Stops it answering (it keeps its connections), and lets it go on.
    void pause() { signal(SIGSTOP); }
    void resume() { signal(SIGCONT); }

    ~RedisServerProcess()
    {
        resume();
        stop();
    }

    quint16 port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

private:
    bool run(quint16 port)
    {
        m_program.start(QStringLiteral("redis-server"),
                        {QStringLiteral("--port"), QString::number(port), QStringLiteral("--bind"),
                         QStringLiteral("127.0.0.1"), QStringLiteral("--save"), QString(),
                         QStringLiteral("--appendonly"), QStringLiteral("no")});
        if (!m_program.waitForStarted(10'000))
            return false;
        QByteArray out;
        (void)QTest::qWaitFor([&] {
            out += m_program.readAllStandardOutput();
            return out.contains("Ready to accept connections") || m_program.state() == QProcess::NotRunning;
        }, 10'000);
        if (m_program.state() == QProcess::Running && out.contains("Ready to accept connections"))
            return true;
        stop();
        return false;
    }

    void signal(int number)
    {
        if (m_program.state() == QProcess::Running)
            ::kill(pid_t(m_program.processId()), number); // by its pid
    }

    static quint16 freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    QProcess m_program;
    quint16 m_port = 0;
};

} // namespace quendal::testing
