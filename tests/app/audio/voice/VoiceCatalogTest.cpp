/*
 * Checks which voices a VoiceCatalog lists for the learning language and which of them it picks.
 * The list comes from a fake backend, is read at the first need and is kept per language until
 * loadVoices replaces it. The learner's choice is looked up in the settings at each query, so the
 * tests change settings between calls without reloading anything.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "support/FakeVoiceBackend.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "app/foundation/settings/AppSettings.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;

namespace {

// The name is "Voice " plus the id, which the display name checks rely on.
SystemVoice voice(const char *id, const char *tag, VoiceQuality quality = VoiceQuality::standard)
{
    return {QString::fromUtf8(id), QString::fromUtf8(tag), QStringLiteral("Voice ") + QString::fromUtf8(id), quality};
}

QStringList ids(const std::vector<SystemVoice> &voices)
{
    QStringList out;
    for (const SystemVoice &v : voices)
        out.append(v.identifier);
    return out;
}

// No language is set here; the catalog starts with German, as the first checks of the tests show.
struct CatalogFixture : ::testing::Test {
    TempAppEnvironment env;
    std::shared_ptr<FakeVoiceBackend> backend = std::make_shared<FakeVoiceBackend>();
    VoiceCatalog catalog{env.settings(), backend};

    CatalogFixture()
    {
        backend->setVoices({voice("anna", "de-DE", VoiceQuality::enhanced), voice("lukas", "de-AT"),
                            voice("samantha", "en-US"), voice("daniel", "en-GB", VoiceQuality::premium),
                            voice("dariush", "fa-IR")});
    }
};

} // namespace

TEST_F(CatalogFixture, SwitchingTheLearningLanguageSwitchesTheVoices)
{
    // The language set decides; the stored learning language (another one here) does not.
    env.settings().setValue("learnLanguage", "fa");
    EXPECT_EQ(ids(catalog.voices()), QStringList({"anna", "lukas"}));
    EXPECT_EQ(catalog.selectedVoice()->identifier, "anna");

    catalog.setLanguage(LearnLanguage::en);
    EXPECT_EQ(ids(catalog.voices()), QStringList({"samantha", "daniel"}));
    // daniel has the higher quality, yet samantha is the default: quality alone does not decide.
    EXPECT_EQ(catalog.defaultVoice()->identifier, "samantha");
    EXPECT_EQ(catalog.selectedVoice()->identifier, "samantha") << "English words must not get a German voice";

    catalog.setLanguage(LearnLanguage::fa);
    env.settings().setValue("learnLanguage", "de");
    EXPECT_EQ(catalog.selectedVoice()->identifier, "dariush");

    // Each language's list was read once and is kept.
    catalog.setLanguage(LearnLanguage::de);
    EXPECT_EQ(catalog.selectedVoice()->identifier, "anna");
    // Three languages, three readings; the return to German used the kept list.
    EXPECT_EQ(backend->listings.load(), 3);
}

TEST_F(CatalogFixture, TheListIsReadOnceUntilLoadVoicesReadsItAfresh)
{
    EXPECT_EQ(ids(catalog.voices()), QStringList({"anna", "lukas"}));
    backend->setVoices({voice("klara", "de-CH")});
    EXPECT_EQ(ids(catalog.voices()), QStringList({"anna", "lukas"})) << "kept, not read again";

    auto loading = catalog.loadVoices();
    // The voices are loaded asynchronously, so this runs the event loop until the future finishes,
    // for at most 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loading.isFinished(); }, 5000));
    EXPECT_EQ(ids(loading.result()), QStringList({"klara"}));
    // Loading also replaces the list the catalog keeps, not just the one it returns.
    EXPECT_EQ(ids(catalog.voices()), QStringList({"klara"}));
    EXPECT_EQ(catalog.defaultVoice()->identifier, "klara") << "only a Swiss voice: the first of the list";
}

TEST_F(CatalogFixture, TheLearnersChoiceCountsOnlyAmongTheLanguagesVoices)
{
    struct Case {
        const char *chosen, *expected;
    };
    // An empty choice, an installed voice of another language and an unknown id all fall back to
    // the default, anna.
    const Case cases[] = {
        {"lukas", "lukas"}, {"", "anna"}, {"samantha", "anna"}, {"uninstalled", "anna"},
    };
    for (const Case &c : cases) {
        env.settings().setValue(VoiceCatalog::kVoiceSetting, QString::fromUtf8(c.chosen));
        EXPECT_EQ(catalog.selectedVoice()->identifier, c.expected) << c.chosen;
    }
    env.settings().setValue(VoiceCatalog::kVoiceSetting, "anna");
    // The quality is added to the name for an enhanced voice; the standard voice in the next test
    // shows its bare name.
    EXPECT_EQ(catalog.displayName(), "Voice anna (Enhanced)");
}

TEST_F(CatalogFixture, WithoutVoicesOfTheLanguageThePlatformVoiceOrNothing)
{
    // Set before the catalog's first query, so the German list is read as empty.
    backend->setVoices({voice("samantha", "en-US")});
    EXPECT_FALSE(catalog.selectedVoice().has_value());
    EXPECT_EQ(catalog.displayName(), "");

    // Takes effect without loadVoices, although the empty list is already kept: the platform voice
    // is not part of that list.
    backend->setPlatformVoice("de-DE", voice("system", "de-DE"));
    EXPECT_EQ(catalog.selectedVoice()->identifier, "system");
    EXPECT_EQ(catalog.displayName(), "Voice system");
}
