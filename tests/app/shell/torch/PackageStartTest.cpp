// The package machinery as the application builds it, end to end: a container over a package
// host with a tiny phoneme model, the runtime loaded from its plugin, and a request for the
// package that ends ready with the model's class map.
#include <QFile>
#include <gtest/gtest.h>

#include "tests/app/shell/ContainerTestSupport.h"
#include "app/package/ModelStore.h"
#include "app/package/Readiness.h"
#include "app/package/model/PhonemeVocabulary.h"
#include "app/shell/AppServices.h"
#include "app/shell/PackageMachinery.h"
#include "app/shell/RuntimePlugin.h"
#include "support/QtPrinters.h"
#include "QuendalPaths.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Runs the package path of the application against a local host. The test data files are served
// through a PackageHost, the manifest setting points at that host, and the container gets a model
// store maker that loads the runtime from the built plugin. A request through readiness then
// drives the model store to ready or failed, and the checks compare what readiness, the store and
// the log say about the same run.
QByteArray modelFile(const char *name)
{
    QFile file(QString::fromUtf8(QUENDAL_TEST_DATA_DIR) + QStringLiteral("/model/") + QLatin1String(name));
    // A file that cannot be opened gives an empty array, so the isEmpty checks in the test stop it
    // before anything is hosted.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(PackageStart, ARequestedPackageDownloadsPreparesAndEndsReady)
{
    TempAppEnvironment env;
    PackageHost host;
    const QByteArray model = modelFile("tiny.pt");
    const QByteArray vocabulary = modelFile("phoneme_vocab.json");
    ASSERT_FALSE(model.isEmpty());
    ASSERT_FALSE(vocabulary.isEmpty());
    hostPackage(host, {{QLatin1String(PackageFolder::kModelPackage), PackageHost::Response::ok(model)},
                       {QLatin1String(PhonemeVocabulary::kFileName), PackageHost::Response::ok(vocabulary)}});
    env.settings().setValue(QStringLiteral("packageManifestURL"), host.url(QStringLiteral("/manifest.json")).toString());

    ContainerMakers container(env);
    // The maker keeps references to container and env, so both are declared before services and
    // outlive it.
    container.makers.modelStore = [&container, &env] {
        return makeModelStore(env.settings(), LearnLanguage::current(env.settings()),
                              PackageFolder(env.path(QStringLiteral("Models"))),
                              std::make_shared<RuntimePlugin>(QString::fromUtf8(QUENDAL_TORCH_RUNTIME_PLUGIN)),
                              container.network);
    };
    AppServices services(nullptr, container.makers);
    std::optional<Readiness::FetchOutcome> outcome;
    services.readiness()->requestPackage(std::nullopt, [&](Readiness::FetchOutcome o) { outcome = o; });
    // Waiting for failed as well ends the wait at once when the package breaks, and the state
    // check below then prints the reason instead of a timeout.
    ASSERT_TRUE(waitUntil([&] { return services.models()->state().is(ModelStoreState::Case::ready)
                                       || services.models()->state().is(ModelStoreState::Case::failed); },
                          60000));
    // The outcome only says that the request was started; an outcome never delivered stays empty
    // and fails here too.
    EXPECT_EQ(outcome, Readiness::FetchOutcome::started());
    EXPECT_EQ(services.models()->state(), ModelStoreState::ready()) << services.models()->state().text().toStdString();
    EXPECT_TRUE(services.models()->classMap().has_value());
    EXPECT_TRUE(services.models()->filesPresent());
    EXPECT_EQ(services.readiness()->packageStatusCase(), Readiness::StatusCase::Ready);
    EXPECT_TRUE(env.logLines().contains(QStringLiteral("package de: installed")));
}
