// The real executable on a fresh machine (its own home folder, no settings, no package): it
// builds its container, draws its first frame, finishes the package check, installs the package
// built with it when asked, as the welcome's setup step does, and its transcriber becomes ready
// with it; then it quits cleanly.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FreshMachine.h"
#include "support/QtPrinters.h"
#include "QuendalPaths.h"

using quendal::testing::freshMachine;

TEST(AppStart, TheExecutableDrawsItsRootViewAndChecksThePackage)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess app;
    app.setProcessEnvironment(freshMachine(home));
    app.start(QString::fromUtf8(QUENDAL_APP_EXECUTABLE), {QStringLiteral("--startup-probe"), QStringLiteral("--install-package")});
    ASSERT_TRUE(app.waitForStarted(10000));
    ASSERT_TRUE(app.waitForFinished(150000)) << "no first frame or package check";
    const QString out = QString::fromUtf8(app.readAllStandardOutput());
    const QString err = QString::fromUtf8(app.readAllStandardError());
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(app.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("first frame "))) << out.toStdString();

    // The hyphenation patterns arrive once the window has shown, never holding up its first frame.
    const QRegularExpressionMatch frame = QRegularExpression(QStringLiteral("first frame (\\d+)")).match(out);
    const QRegularExpressionMatch syllables = QRegularExpression(QStringLiteral("syllables loaded (\\d+)")).match(out);
    ASSERT_TRUE(frame.hasMatch() && syllables.hasMatch()) << out.toStdString();
    EXPECT_GT(out.indexOf(syllables.captured(0)), out.indexOf(frame.captured(0))) << out.toStdString();
    EXPECT_GE(syllables.captured(1).toLongLong(), frame.captured(1).toLongLong()) << out.toStdString();

    // The package built with the application is the default: a fresh start finds it missing,
    // and once requested it downloads, is prepared and ends ready. Without it the check ends as
    // a package problem, not a crash.
    const bool builtPackage = QFileInfo::exists(QString::fromUtf8(QUENDAL_BUILT_PACKAGE_MANIFEST));
    if (builtPackage) {
        EXPECT_TRUE(out.contains(QStringLiteral("package missing("))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("package ready"))) << out.toStdString();
        // The container's transcriber takes up the installed package without being asked.
        EXPECT_TRUE(out.contains(QStringLiteral("speech ready"))) << out.toStdString();
    } else {
        EXPECT_TRUE(out.contains(QStringLiteral("package failed("))) << out.toStdString();
    }

    // The launch wrote its log in the fresh Application Support.
    QFile log(home.filePath(QStringLiteral("data/Quendal/Quendal/diagnostics.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    const QString lines = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(lines.contains(QStringLiteral("I app: services: learn de"))) << lines.toStdString();
}

// The libraries behind plugins stay out of a start: nothing a fresh start without a package
// shows needs them, and loading them would cost most of a second before the first frame.
TEST(AppStart, TheFirstFrameLoadsNeitherFfmpegNorLibtorch)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess app;
    app.setProcessEnvironment(freshMachine(home));
    app.start(QString::fromUtf8(QUENDAL_APP_EXECUTABLE), {QStringLiteral("--startup-probe")});
    ASSERT_TRUE(app.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("first frame ")) {
        ASSERT_TRUE(app.waitForReadyRead(60000)) << "no first frame: " << out.toStdString();
        out += app.readAllStandardOutput();
    }
    QFile maps(QStringLiteral("/proc/%1/maps").arg(app.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("libQt6Quick.so")) << "not the application's process";
    for (const char *library : {"libavcodec.so", "libavformat.so", "libswresample.so", "libquendal_audio_codecs.so",
                                "libtorch", "libquendal_torch_runtime.so"})
        EXPECT_FALSE(mapped.contains(library)) << library;
    ASSERT_TRUE(app.waitForFinished(150000));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
