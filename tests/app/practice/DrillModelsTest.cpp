// The drill as the app sets it up: over a package store made with a phoneme model runtime it
// checks with that store's speech models and plays from its reference library; over a store
// without a runtime, or none, its check has no models (and says it could not run).
#include <gtest/gtest.h>

#include "app/audio/ReferenceLibrary.h"
#include "app/package/ModelStore.h"
#include "app/package/NetworkMonitor.h"
#include "app/package/PackageFolder.h"
#include "app/practice/DrillViewModel.h"
#include "app/shell/PackageMachinery.h"
#include "app/shell/SystemAudioDevices.h"
#include "support/FakePhonemeModel.h"
#include "tests/support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

TEST(DrillModels, TheAppDrillChecksWithThePackageStoresSpeechModels)
{
    TempAppEnvironment env;
    NetworkMonitor network;
    const PackageFolder folder(env.path(QStringLiteral("Models")));
    const auto withRuntime =
        makeModelStore(env.settings(), LearnLanguage::de, folder, std::make_shared<FakeModelRuntime>(), network);
    const auto withoutRuntime = makeModelStore(env.settings(), LearnLanguage::de, folder, nullptr, network);
    ASSERT_NE(withRuntime.speech, nullptr);

    SystemAudioDevices devices(env.settings());
    DrillViewModel drill;
    const DrillViewModel::Setup setup = drill.appSetup(withRuntime, devices);
    EXPECT_EQ(setup.session.models, withRuntime.speech);
    EXPECT_EQ(setup.session.library, withRuntime.store->findChild<ReferenceLibrary *>());
    EXPECT_NE(setup.session.library, nullptr);
    // The turn's runs: a real assessor's, on the model worker.
    EXPECT_EQ(setup.session.worker, nullptr);
    EXPECT_FALSE(setup.session.makeAssess);
    EXPECT_NE(setup.session.input.get(), nullptr);
    EXPECT_NE(setup.session.speaker.get(), nullptr);

    EXPECT_EQ(drill.appSetup(withoutRuntime, devices).session.models, nullptr);
    EXPECT_EQ(drill.appSetup(SpeechPackage{}, devices).session.models, nullptr);
}

} // namespace
