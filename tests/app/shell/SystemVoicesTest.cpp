// The system voices' catalog of a run: one for every container and sheet of the run, reading the
// learner's choice from the run's store and from no other.
#include <gtest/gtest.h>

#include "app/audio/voice/VoiceCatalog.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/shell/SystemAudioDevices.h"
#include "app/shell/SystemVoices.h"
#include "support/FakeVoiceBackend.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;

TEST(SystemVoices, OneCatalogPerRunReadsTheChosenVoiceFromTheRunsStore)
{
    TempAppEnvironment env;
    env.settings().setValue(VoiceCatalog::kVoiceSetting, "gmw/de+f2");
    const std::shared_ptr<VoiceCatalog> run = SystemVoices::catalog(env.settings());
    EXPECT_EQ(SystemVoices::catalog(env.settings()), run) << "one for the whole run";
    EXPECT_EQ(SystemAudioDevices(env.settings()).voices(), run) << "the devices hand out the same";
    ASSERT_TRUE(run->selectedVoice().has_value());
    EXPECT_EQ(run->selectedVoice()->identifier, "gmw/de+f2");

    // Another store (a later run's) gets a catalog of its own, with its own choice.
    AppSettings other(env.root() + "/other.ini");
    const std::shared_ptr<VoiceCatalog> later = SystemVoices::catalog(other);
    EXPECT_NE(later, run);
    ASSERT_TRUE(later->selectedVoice().has_value());
    EXPECT_EQ(later->selectedVoice()->identifier, later->defaultVoice()->identifier) << "nothing chosen there";

    // One put in place serves every store until it is taken away.
    const auto placed = std::make_shared<VoiceCatalog>(env.settings(), std::make_shared<FakeVoiceBackend>());
    SystemVoices::setCatalog(placed);
    EXPECT_EQ(SystemVoices::catalog(other), placed);
    SystemVoices::setCatalog(nullptr);
    EXPECT_EQ(SystemVoices::catalog(other), later);
}
