/*
 * Gives a test a loader that works on temporary folders and writes down its signals in the order
 * they arrive. A test puts files in place with writePackage, asks the loader for an installation
 * or a load, lets the requests finish with settle, and then compares events, files and log lines.
 * Calling makeLoader again stands for a new start of the app: the folders, the fake runtime and
 * the log stay, while the loader and the recorded events begin afresh.
 */
#pragma once
// The model loader with a package folder of its own, a worker, fake references and a log of its
// signals; the runtime is the fake unless a test hands another to makeLoader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "app/foundation/time/SerialQueue.h"
#include "support/FakePhonemeModel.h"
#include "app/package/model/PhonemeVocabulary.h"
#include "app/package/model/ModelLoader.h"
#include "tests/app/package/model/ModelTestSupport.h"
#include "tests/support/TempAppEnvironment.h"

namespace quendal::testing {

inline const QByteArray kLexicon = R"({"words": {"haus": ["h", "aʊ", "s"], "tee": ["t", "eː"]}})";

class ModelLoaderTest : public ::testing::Test {
public:
    ModelLoaderTest() { makeLoader(LearnLanguage::de, runtime); }

    void makeLoader(LearnLanguage language, std::shared_ptr<PhonemeModelRuntime> with,
                    std::shared_ptr<Scheduler> scheduler = nullptr,
                    Scheduler::Duration prepareDeadline = ModelLoader::kPrepareDeadline)
    {
        // The new loader is built before the assignment destroys the old one, whose signal
        // connections go with it.
        loader = std::make_unique<ModelLoader>(PackageFolder(models), language, std::move(with), references, worker,
                                               nullptr, std::move(scheduler), prepareDeadline);
        // Drops what the previous loader announced, so events holds the signals of the current one
        // alone.
        events.clear();
        QObject::connect(loader.get(), &ModelLoader::compiling, [this] { events.append("compiling"); });
        QObject::connect(loader.get(), &ModelLoader::filesPresent,
                         [this](qint64 version) { events.append(QStringLiteral("filesPresent %1").arg(version)); });
        QObject::connect(loader.get(), &ModelLoader::ready, [this] { events.append("ready"); });
        QObject::connect(loader.get(), &ModelLoader::failed, [this](const QString &m) { events.append("failed: " + m); });
        QObject::connect(loader.get(), &ModelLoader::installed, [this] { events.append("installed"); });
    }

    // A package as downloaded: the model (for the fake runtime, any bytes) and its vocabulary.
    void writePackage(const QByteArray &model = "model v1")
    {
        ASSERT_TRUE(TempAppEnvironment::writeFileAt(file(QLatin1String(PackageFolder::kModelPackage)), model));
        QFile vocabulary(modelData(QLatin1String(PhonemeVocabulary::kFileName)));
        ASSERT_TRUE(vocabulary.open(QIODevice::ReadOnly));
        ASSERT_TRUE(TempAppEnvironment::writeFileAt(file(QLatin1String(PhonemeVocabulary::kFileName)), vocabulary.readAll()));
    }

    QString file(const QString &name) const { return models + QLatin1Char('/') + name; }
    QByteArray contents(const QString &name) const
    {
        QFile f(file(name));
        // A missing file and an empty one both give an empty array; a test that must tell them
        // apart checks QFile::exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Waits until the loader has answered every request.
    void settle()
    {
        // qWaitFor runs the event loop, so queued signals can arrive meanwhile. On a timeout the
        // assertion leaves settle, not the test that called it.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !loader->isBusy(); }, 20000));
    }

    QStringList lines() const
    {
        QStringList out;
        for (const QString &line : env.logLines())
            out.append(line);
        return out;
    }

    // Members are built in this order: env exists before the two paths taken from it, and the
    // loader, declared after references and worker, is destroyed before them.
    TempAppEnvironment env;
    QString models = env.path(QStringLiteral("Models"));
    QString resources = env.redirectResources();
    std::shared_ptr<FakeModelRuntime> runtime = std::make_shared<FakeModelRuntime>();
    FakeReferences references;
    SerialQueue worker{QStringLiteral("test.model")};
    std::unique_ptr<ModelLoader> loader;
    QStringList events;
};

} // namespace quendal::testing
