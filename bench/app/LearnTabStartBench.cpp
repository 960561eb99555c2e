// A returning learner's start to the Learn tab with its words, in process: what the executable
// makes (the application object with the standard makers, the window of Main.qml) over a fresh
// Application Support and settings of a learner past the welcome (German with Turkish, level A1).
// Time from making the application object to the first frame drawn after the vocabulary and its
// translations have arrived; "firstFrameMs" is the first frame, "vocabularyMs" the arrival. The
// resources are the repository's, or QUENDAL_BENCH_RESOURCES (an older commit's, to compare).
//
// One start before the timed ones is not counted: it compiles the QML, loads the fonts and parses
// the hyphenation patterns, which the executable starts at its first frame but loads once per
// process; the timed starts run without that worker beside them.
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <optional>

#include "QuendalPaths.h"
#include "bench/support/WaitFor.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/files/AppPaths.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/package/ModelDownloader.h"
#include "app/shell/QuendalApp.h"
#include "app/shell/RuntimePlugin.h"
#include "app/speech/HyphenationDictionary.h"
#include "app/ui/ShellFonts.h"

Q_IMPORT_QML_PLUGIN(QuendalPlugin)

using namespace quendal;
using quendal::bench::waitFor;

namespace {

// A learner who has been through the welcome, in a temporary folder of its own.
class ReturningLearnerHome {
public:
    ReturningLearnerHome()
    {
        // Whatever still asks the platform for a folder gets Qt's test folders, not the user's.
        QStandardPaths::setTestModeEnabled(true);
        const QString other = qEnvironmentVariable("QUENDAL_BENCH_RESOURCES");
        AppPaths::setResourceRoot(other.isEmpty() ? QString::fromUtf8(QUENDAL_SOURCE_DIR) + "/resources" : other);
        AppPaths::setApplicationSupportDir(m_dir.filePath(QStringLiteral("Application Support")));
        AppSettings settings(settingsFile());
        settings.setValue(QuendalApp::kDidShowWelcomeKey, true);
        settings.setValue(LearnLanguage::kSettingKey, "de");
        settings.setValue("nativeLanguage", "tr");
        LearnerSettings(settings, LearnLanguage::de).setLevel(QStringLiteral("A1"));
    }
    ~ReturningLearnerHome()
    {
        // Loads and writes the start left running end before their folder goes.
        QThreadPool::globalInstance()->waitForDone();
        SerialQueue::drainAll();
        AppPaths::resetOverrides();
    }

    QString settingsFile() const { return m_dir.filePath(QStringLiteral("settings.ini")); }

private:
    QTemporaryDir m_dir;
};

struct LearnTabStart {
    double totalMs = 0;
    double firstFrameMs = 0;
    double vocabularyMs = 0;
};

double msSince(const QElapsedTimer &clock) { return double(clock.nsecsElapsed()) / 1e6; }

bool learnTabShown(QQuickItem *item)
{
    if (!item->isVisible())
        return false;
    if (item->objectName() == QLatin1String("tab.way"))
        return true;
    for (QQuickItem *child : item->childItems())
        if (learnTabShown(child))
            return true;
    return false;
}

// One start as the executable makes it, until the Learn tab has drawn with the vocabulary; the
// error when it did not get there.
std::optional<LearnTabStart> startToLearnTab(std::string &error)
{
    ReturningLearnerHome home;
    // As the executable: made before the application object (once per process).
    ModelDownloader::shared();
    ErrorCenter errors;
    QElapsedTimer clock;
    clock.start();
    AppSettings settings(home.settingsFile());
    auto app = std::make_unique<QuendalApp>(AppServicesMakers::standard(settings, std::make_shared<RuntimePlugin>()), errors);
    VocabularyStore *vocabulary = app->services()->vocabulary().get();

    // Frames are drawn on the render thread when the render loop has one; the arrival is
    // announced on this thread. The frame that shows the words is the first whose scene was
    // synchronised (this thread blocked) after the arrival.
    std::atomic<qint64> firstFrame{-1};
    std::atomic<qint64> arrival{-1};
    std::atomic<bool> syncedAfterArrival{false};
    std::atomic<qint64> wordsFrame{-1};

    auto engine = std::make_unique<QQmlApplicationEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    engine->load(QUrl(QStringLiteral("qrc:/Quendal/shell/qml/Main.qml")));
    QQuickWindow *window =
        engine->rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine->rootObjects().first());
    if (!window) {
        error = "no window";
        return std::nullopt;
    }
    const auto arrived = [&] {
        if (vocabulary->isLoading() || arrival >= 0)
            return;
        arrival = clock.nsecsElapsed();
        window->update();
    };
    QObject::connect(vocabulary, &VocabularyStore::loadingChanged, window, arrived);
    arrived();
    QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [&] {
        if (arrival >= 0)
            syncedAfterArrival = true;
    }, Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const qint64 now = clock.nsecsElapsed();
        qint64 none = -1;
        firstFrame.compare_exchange_strong(none, now);
        if (syncedAfterArrival && wordsFrame < 0)
            wordsFrame = now;
    }, Qt::DirectConnection);
    // As the executable: the hyphenation patterns start loading once the window shows.
    QObject::connect(window, &QQuickWindow::frameSwapped, app.get(), [] { HyphenationDictionary::shared().start(); },
                     Qt::SingleShotConnection);

    std::optional<LearnTabStart> start;
    if (!waitFor([&] { return wordsFrame >= 0; }))
        error = "the Learn tab never drew with its words";
    else if (!vocabulary->hasVocabulary() || vocabulary->translations().empty())
        error = "the vocabulary or its translations did not load";
    else if (!learnTabShown(window->contentItem()))
        error = "the start did not open on the Learn tab";
    else
        start = LearnTabStart{double(wordsFrame) / 1e6, double(firstFrame) / 1e6, double(arrival) / 1e6};

    // Quits as the executable does: the window, then the application object.
    engine.reset();
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return start;
}

void BM_LearnTabStartWithWords(benchmark::State &state)
{
    ShellFonts::install();
    std::string error;
    if (!startToLearnTab(error) || !waitFor([] {
            const auto s = HyphenationDictionary::shared().state();
            return s == HyphenationDictionary::State::loaded || s == HyphenationDictionary::State::failed;
        })) {
        state.SkipWithError(error.empty() ? "the hyphenation patterns did not load" : error.c_str());
        return;
    }
    LearnTabStart sum;
    for (auto _ : state) {
        const std::optional<LearnTabStart> start = startToLearnTab(error);
        if (!start) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(start->totalMs / 1e3);
        sum.firstFrameMs += start->firstFrameMs;
        sum.vocabularyMs += start->vocabularyMs;
    }
    state.counters["firstFrameMs"] = benchmark::Counter(sum.firstFrameMs / double(state.iterations()));
    state.counters["vocabularyMs"] = benchmark::Counter(sum.vocabularyMs / double(state.iterations()));
}

} // namespace

BENCHMARK(BM_LearnTabStartWithWords)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
