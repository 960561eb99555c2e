// The program the user starts is a launcher: it replaces itself (same process) by the
// application beside it with idle OpenMP threads that sleep, keeping a policy the user chose;
// without the application beside it, it says so and ends with 127.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "FreshMachine.h"
#include "QuendalPaths.h"

namespace {

// Starts the launcher as a child process and checks what it turns into. Each PolicyCase pairs the
// wait policy given to the launcher with the one the application must run with, read from /proc
// while the process is still alive, after its first frame and before the wait for its end. The
// last test runs a copy of the launcher alone in a folder and checks its exit code and message.
struct PolicyCase {
    const char *given; // nullptr: the environment has none
    const char *running;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PolicyCase. A null `given` is printed as "unset", since a null char pointer must not be
// streamed.
void PrintTo(const PolicyCase &c, std::ostream *os)
{
    *os << "OMP_WAIT_POLICY " << (c.given ? c.given : "unset") << " -> " << c.running;
}

class AppStartWaitPolicy : public testing::TestWithParam<PolicyCase> {};

TEST_P(AppStartWaitPolicy, TheRunningApplicationHasThePolicy)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = quendal::testing::freshMachine(home);
    // freshMachine starts from the environment of the test run, whose own policy would otherwise
    // reach the unset case.
    environment.remove(QStringLiteral("OMP_WAIT_POLICY"));
    if (GetParam().given)
        environment.insert(QStringLiteral("OMP_WAIT_POLICY"), QString::fromLatin1(GetParam().given));
    QProcess app;
    app.setProcessEnvironment(environment);
    app.start(QString::fromUtf8(QUENDAL_APP_EXECUTABLE), {QStringLiteral("--startup-probe")});
    ASSERT_TRUE(app.waitForStarted(10000));
    QByteArray out;
    // Output can arrive in pieces, such as "first fr" and "ame 12", so the search runs over all
    // that was read so far.
    while (!out.contains("first frame ")) {
        ASSERT_TRUE(app.waitForReadyRead(60000)) << "no first frame: " << out.toStdString()
                                                 << app.readAllStandardError().toStdString();
        out += app.readAllStandardOutput();
    }
    // The exec kept the process: the launcher's pid is now the application's.
    const QString proc = QStringLiteral("/proc/%1/").arg(app.processId());
    // The exe link names the resolved file, hence the canonical path on the other side.
    EXPECT_EQ(QFileInfo(proc + QStringLiteral("exe")).symLinkTarget(),
              QFileInfo(QFileInfo(QString::fromUtf8(QUENDAL_APP_EXECUTABLE)).dir(), QStringLiteral("quendal-app")).canonicalFilePath());
    QFile environ(proc + QStringLiteral("environ"));
    ASSERT_TRUE(environ.open(QIODevice::ReadOnly));
    const QList<QByteArray> variables = environ.readAll().split('\0');
    EXPECT_EQ(variables.count(QByteArray("OMP_WAIT_POLICY=") + GetParam().running), 1);
    // Counts by prefix as well: a leftover ACTIVE beside PASSIVE would pass the exact match above
    // but give 2 here.
    EXPECT_EQ(std::count_if(variables.begin(), variables.end(),
                            [](const QByteArray &v) { return v.startsWith("OMP_WAIT_POLICY="); }),
              1);
    ASSERT_TRUE(app.waitForFinished(150000));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Launcher, AppStartWaitPolicy,
                         testing::Values(PolicyCase{nullptr, "PASSIVE"}, PolicyCase{"ACTIVE", "ACTIVE"}),
                         [](const testing::TestParamInfo<PolicyCase> &info) {
                             // Test names cannot be empty, so the null case needs a word of its
                             // own.
                             return std::string(info.param.given ? info.param.given : "Unset");
                         });

TEST(AppStartLauncher, WithoutTheApplicationBesideItSaysSoAndEndsWith127)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString launcher = dir.filePath(QStringLiteral("quendal"));
    // Only the launcher is copied, so the new folder holds no quendal-app. QFile::copy keeps the
    // permissions, which leaves the copy executable.
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(QUENDAL_APP_EXECUTABLE), launcher));
    QProcess app;
    app.start(launcher, {QStringLiteral("--startup-probe")});
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 127);
    const QString err = QString::fromUtf8(app.readAllStandardError());
    EXPECT_TRUE(err.startsWith(QStringLiteral("quendal: cannot start the application ") + dir.filePath(QStringLiteral("quendal-app"))))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("No such file or directory"))) << err.toStdString();
    // One newline means the message is a single line with nothing after it.
    EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
}

} // namespace
