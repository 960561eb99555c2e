#pragma once
// A test's own server program started on a free loopback port, which it reports on its output.
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace quendal::testing {

// Starts `program` and reads its output until a line matches `portLine` (10 s at most): the port
// it captured, or 0 when the program did not start, ended or never said.
inline quint16 startForPort(QProcess &process, const QString &program, const QStringList &arguments,
                            const QRegularExpression &portLine)
{
    process.start(program, arguments);
    if (!process.waitForStarted(10'000))
        return 0;
    QByteArray out;
    QRegularExpressionMatch match;
    (void)QTest::qWaitFor([&] {
        out += process.readAllStandardOutput();
        match = portLine.match(QString::fromUtf8(out));
        return match.hasMatch() || process.state() == QProcess::NotRunning;
    }, 10'000);
    return match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
}

} // namespace quendal::testing
