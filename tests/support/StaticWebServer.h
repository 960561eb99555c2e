#pragma once
// A plain static web server over a folder: python3's http.server on a free loopback port,
// stopped by its pid when the test ends. It serves whole files only, as a package host's
// simplest static server does, and logs every request it answered.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include "ListeningProcess.h"

namespace quendal::testing {

class StaticWebServer {
public:
    // False when python3 is missing or the server did not report its port.
    bool start(const QString &folder)
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            return false;
        static const QRegularExpression line(QStringLiteral("Serving HTTP on 127\\.0\\.0\\.1 port (\\d+)"));
        m_port = startForPort(m_program, python,
                              {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                               QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
                               folder, QStringLiteral("0")},
                              line);
        return m_port != 0;
    }

    void stop()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
    }

    ~StaticWebServer() { stop(); }

    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port)); }

    // How many GET requests for `path` (from the server's root, "/…") it answered so far.
    int getsOf(const QString &path)
    {
        m_log += QString::fromUtf8(m_program.readAllStandardError());
        return int(m_log.count(QStringLiteral("\"GET ") + path + QStringLiteral(" HTTP/")));
    }

private:
    QProcess m_program;
    quint16 m_port = 0;
    QString m_log;
};

} // namespace quendal::testing
