#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <optional>

#include "app/foundation/errors/ErrorCenter.h"
#include "app/package/ModelDownloader.h"
#include "app/package/Readiness.h"
#include "app/shell/QuendalApp.h"
#include "app/shell/RuntimePlugin.h"
#include "app/shell/ShellFonts.h"

Q_IMPORT_QML_PLUGIN(QuendalPlugin)

namespace {

// "--startup-probe": prints "first frame <ms>" once the window has drawn and "package <status>"
// once the package check has ended, then quits; for the start-up test and the benchmark.
class StartupProbe {
public:
    StartupProbe(quendal::QuendalApp &app, const QElapsedTimer &clock) : m_clock(clock)
    {
        QObject::connect(&app, &quendal::QuendalApp::packageCheckEnded, &app, [this, &app] {
            std::printf("package %s\n", qPrintable(app.readiness()->packageStatusText()));
            std::fflush(stdout);
            step();
        }, Qt::SingleShotConnection);
        QTimer::singleShot(60000, [] { QCoreApplication::exit(2); });
    }

    void watch(QQuickWindow *window)
    {
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            std::printf("first frame %lld\n", static_cast<long long>(m_clock.elapsed()));
            std::fflush(stdout);
            step();
        }, Qt::SingleShotConnection);
    }

private:
    void step()
    {
        if (--m_pending == 0)
            QCoreApplication::quit();
    }

    const QElapsedTimer &m_clock;
    int m_pending = 2;
};

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quendal"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quendal"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUENDAL_VERSION));
    quendal::ShellFonts::install();

    // Transfers that were running when the last process ended continue now.
    quendal::ModelDownloader::shared();
    quendal::QuendalApp app(
        quendal::AppServicesMakers::standard(std::make_shared<quendal::RuntimePlugin>()),
        quendal::ErrorCenter::shared());

    std::optional<StartupProbe> probe;
    if (QCoreApplication::arguments().contains(QStringLiteral("--startup-probe")))
        probe.emplace(app, clock);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &application,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Quendal/shell/qml/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (probe)
        if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first()))
            probe->watch(window);
    return application.exec();
}
