#pragma once
// The race server program on a free loopback port with its points in a temporary folder (under
// the given one, or the system's), stopped by its pid when the test ends.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ListeningProcess.h"
#include "QuendalPaths.h"

namespace quendal::testing {

class RaceServerProcess {
public:
    RaceServerProcess() = default;
    explicit RaceServerProcess(const QString &under)
        : m_dir(under + QStringLiteral("/race-server-XXXXXX"))
    {
    }

    // Starts the program with the arguments; false when it did not report its port (plain or TLS).
    bool start(QStringList arguments = {})
    {
        arguments << QStringLiteral("--listen") << QStringLiteral("127.0.0.1:0") << QStringLiteral("--db")
                  << m_dir.filePath(QStringLiteral("points.sqlite"));
        static const QRegularExpression line(QStringLiteral("listening on wss?://127\\.0\\.0\\.1:(\\d+)/rennen/ws"));
        m_port = startForPort(m_program, QString::fromUtf8(QUENDAL_RACE_SERVER), arguments, line);
        return m_port != 0;
    }

    // Kills it by its pid (a crash, as far as its clients and peers can tell).
    void kill()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
    }

    ~RaceServerProcess() { kill(); }

    quint16 port() const { return m_port; }
    qint64 pid() const { return m_program.processId(); }
    QString database() const { return m_dir.filePath(QStringLiteral("points.sqlite")); }
    // The race server setting that reaches it.
    QString setting() const { return QStringLiteral("ws://127.0.0.1:%1/rennen/ws").arg(m_port); }

private:
    QTemporaryDir m_dir;
    QProcess m_program;
    quint16 m_port = 0;
};

} // namespace quendal::testing
