#pragma once
// Gives one test its own Application Support folder, temporary folder and settings file in a
// fresh temporary directory, a virtual clock for the log, and a new launch's start line.
// Everything is put back when it goes out of scope. Use one per test:
//   TempAppEnvironment env;
//   env.settings().setValue("learnLanguage", "en");
//   Log::info(Log::Area::store, "…"); Diagnostics::drain();
//   EXPECT_TRUE(env.readFile("diagnostics.log").contains("…"));
#include <memory>
#include <utility>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include "app/foundation/files/AppPaths.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/log/Diagnostics.h"
#include "app/foundation/stores/StoreContext.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/foundation/time/VirtualTime.h"

namespace quendal::testing {

class TempAppEnvironment {
public:
    TempAppEnvironment()
    {
        // Anything that still asks the platform lands in Qt's test folders, not the user's.
        QStandardPaths::setTestModeEnabled(true);
        QDir().mkpath(temporaryDir());
        AppPaths::setApplicationSupportDir(applicationSupportDir());
        Diagnostics::setClock(m_time);
        Diagnostics::setSettings(&m_settings);
        Diagnostics::resetStartLineForTesting();
        m_outer = std::exchange(current_(), this);
    }

    ~TempAppEnvironment()
    {
        // Queued writes finish before their folder goes away.
        SerialQueue::drainAll();
        current_() = m_outer;
        Diagnostics::setClock(nullptr);
        Diagnostics::setSettings(nullptr);
        AppPaths::resetOverrides();
    }

    TempAppEnvironment(const TempAppEnvironment &) = delete;
    TempAppEnvironment &operator=(const TempAppEnvironment &) = delete;

    // The environment of the running test (the one made last that still lives); null when none.
    // Rigs that load views hand its store to QML (see OffscreenView.h).
    static TempAppEnvironment *current() { return current_(); }

    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }
    // Not created until something writes there.
    QString applicationSupportDir() const { return root() + QStringLiteral("/Application Support"); }
    QString temporaryDir() const { return root() + QStringLiteral("/tmp"); }
    QString settingsFile() const { return root() + QStringLiteral("/settings.ini"); }
    // The settings store on settingsFile(): hand it to whatever the test builds.
    AppSettings &settings() { return m_settings; }

    // The clock of the log (starts 2026-01-01 00:00 UTC); hand it to the object under test too.
    VirtualTime &time() { return *m_time; }
    std::shared_ptr<VirtualTime> sharedTime() const { return m_time; }

    // What a store of this environment is built with: its Application Support, `language` and
    // the virtual clock.
    StoreContext stores(LearnLanguage language = LearnLanguage::de) const
    {
        return {applicationSupportDir(), language, m_time};
    }

    // Built-in resources come from a fresh folder instead of the application's own; returns it.
    QString redirectResources()
    {
        const QString dir = root() + QStringLiteral("/resources");
        QDir().mkpath(dir);
        AppPaths::setResourceRoot(dir);
        return dir;
    }

    // A path relative to Application Support.
    QString path(const QString &relative) const { return applicationSupportDir() + QLatin1Char('/') + relative; }

    QByteArray readFile(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The log's lines so far without their stamps, the launch's start line left out.
    QStringList logLines() const
    {
        Diagnostics::drain();
        QStringList lines;
        for (const QString &line : QString::fromUtf8(readFile(Diagnostics::kFileName)).split('\n', Qt::SkipEmptyParts))
            if (!line.contains(QStringLiteral("=== start")))
                lines.append(line.section(' ', 1));
        return lines;
    }

    // Writes a file relative to Application Support, creating its folders.
    bool writeFile(const QString &relative, const QByteArray &bytes) const { return writeFileAt(path(relative), bytes); }

    static bool writeFileAt(const QString &absolutePath, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(absolutePath).absolutePath());
        QFile file(absolutePath);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

private:
    static TempAppEnvironment *&current_()
    {
        static TempAppEnvironment *environment = nullptr;
        return environment;
    }

    QTemporaryDir m_dir;
    AppSettings m_settings{settingsFile()};
    std::shared_ptr<VirtualTime> m_time = std::make_shared<VirtualTime>();
    TempAppEnvironment *m_outer = nullptr;
};

} // namespace quendal::testing
