#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <optional>

#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/log/Diagnostics.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/package/ModelDownloader.h"
#include "app/package/Readiness.h"
#include "app/shell/QuendalApp.h"
#include "app/shell/RuntimePlugin.h"
#include "app/ui/ShellFonts.h"
#include "app/shell/WorkerShutdown.h"
#include "app/speech/HyphenationDictionary.h"
#include "app/package/Transcriber.h"

Q_IMPORT_QML_PLUGIN(QuendalPlugin)

namespace {

// "--startup-probe": prints "first frame <ms>" once the window has drawn, "package <status>"
// once the package check has ended and "syllables <loaded|failed> <ms>" once the hyphenation
// patterns are in, then quits; for the start-up test and the benchmark.
// With "--install-package" a missing package is then requested, as the welcome's setup step
// does, and "package <status>" is printed again once it is ready or has failed; after a ready
// package "speech ready" follows once the transcriber has taken it up.
class StartupProbe {
public:
    StartupProbe(quendal::QuendalApp &app, const QElapsedTimer &clock, bool install) : m_app(app), m_clock(clock)
    {
        QObject::connect(&app, &quendal::QuendalApp::packageCheckEnded, &app, [this, &app, install] {
            quendal::Readiness *readiness = app.readiness();
            report(readiness);
            if (install && readiness->packageStatusCase() == quendal::Readiness::StatusCase::Missing)
                awaitInstall(readiness);
            else
                step();
        }, Qt::SingleShotConnection);
        QTimer::singleShot(120000, [] { QCoreApplication::exit(2); });
        auto &dictionary = quendal::HyphenationDictionary::shared();
        QObject::connect(&dictionary, &quendal::HyphenationDictionary::stateChanged, &app, [this, &dictionary] {
            using State = quendal::HyphenationDictionary::State;
            if (dictionary.state() != State::loaded && dictionary.state() != State::failed)
                return;
            std::printf("syllables %s %lld\n", dictionary.state() == State::loaded ? "loaded" : "failed",
                        static_cast<long long>(m_clock.elapsed()));
            std::fflush(stdout);
            step();
        });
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
    static void report(const quendal::Readiness *readiness)
    {
        std::printf("package %s\n", qPrintable(readiness->packageStatusText()));
        std::fflush(stdout);
    }

    void awaitInstall(quendal::Readiness *readiness)
    {
        QObject::connect(readiness, &quendal::Readiness::packageStatusChanged, readiness, [this, readiness] {
            using Case = quendal::Readiness::StatusCase;
            const Case which = readiness->packageStatusCase();
            if (which != Case::Ready && which != Case::Failed)
                return;
            QObject::disconnect(readiness, &quendal::Readiness::packageStatusChanged, readiness, nullptr);
            report(readiness);
            if (which == Case::Ready)
                awaitSpeech();
            else
                step();
        });
        readiness->requestPackage(std::nullopt);
    }

    void awaitSpeech()
    {
        quendal::Transcriber *speech = m_app.services()->speech().get();
        auto reportWhenReady = [this, speech] {
            if (!speech->state().is(quendal::TranscriberState::Case::ready))
                return false;
            std::printf("speech ready\n");
            std::fflush(stdout);
            step();
            return true;
        };
        if (reportWhenReady())
            return;
        QObject::connect(speech, &quendal::Transcriber::stateChanged, speech, [speech, reportWhenReady] {
            if (reportWhenReady())
                QObject::disconnect(speech, &quendal::Transcriber::stateChanged, speech, nullptr);
        });
    }

    void step()
    {
        if (--m_pending == 0)
            QCoreApplication::quit();
    }

    quendal::QuendalApp &m_app;
    const QElapsedTimer &m_clock;
    int m_pending = 3;
};

} // namespace

namespace {

// The application's objects, its window and its event loop; returns the exit code once they
// are gone again.
int runApplication(QGuiApplication &application, quendal::AppSettings &settings, const QElapsedTimer &clock)
{
    // Transfers that were running when the last process ended continue now.
    quendal::ModelDownloader::shared();
    quendal::QuendalApp app(
        quendal::AppServicesMakers::standard(settings, std::make_shared<quendal::RuntimePlugin>()),
        quendal::ErrorCenter::shared());

    std::optional<StartupProbe> probe;
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.contains(QStringLiteral("--startup-probe")))
        probe.emplace(app, clock, arguments.contains(QStringLiteral("--install-package")));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    app.showIn(engine);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &application,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Quendal/shell/qml/Main.qml")));
    int code = 1;
    if (!engine.rootObjects().isEmpty()) {
        if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first())) {
            // The hyphenation patterns take about a second to parse: on a worker, once the window shows.
            QObject::connect(window, &QQuickWindow::frameSwapped, &application,
                             [] { quendal::HyphenationDictionary::shared().start(); }, Qt::SingleShotConnection);
            if (probe)
                probe->watch(window);
        }
        code = application.exec();
    }
    // The workers stop before the objects their jobs may still point at.
    quendal::WorkerShutdown::stopWorkers();
    return code;
}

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
    // The run's one settings store (the platform's), handed to everything that reads a setting.
    quendal::AppSettings settings(QString{});
    // The log's start line names the languages stored there.
    quendal::Diagnostics::setSettings(&settings);
    const int code = quendal::WorkerShutdown::finish(settings, runApplication(application, settings, clock));
    quendal::Diagnostics::setSettings(nullptr);
    return code;
}
