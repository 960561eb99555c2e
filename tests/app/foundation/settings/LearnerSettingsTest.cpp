/*
 * Checks that the learner's level and wanted levels are stored under keys of their own for each
 * learning language. LearnerSettings joins a settings store with a language, and the language
 * alone picks the keys. Values are written through one object and read back through the raw key or
 * a fresh object, which shows that they live in the store.
 */
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;

// The keys are what earlier versions stored: a change here would lose every learner's level.
TEST(LearnerSettings, KeysStayAsStoredAndEachLanguageKeepsItsOwnLevel)
{
    TempAppEnvironment env;
    struct Case {
        LearnLanguage language;
        const char *levelKey, *wantedKey;
    };
    const Case cases[] = {
        {LearnLanguage::de, "learnerLevel", "wantedLevels"},
        {LearnLanguage::en, "learnerLevel-en", "wantedLevels-en"},
        {LearnLanguage::fa, "learnerLevel-fa", "wantedLevels-fa"},
    };
    for (const Case &c : cases) {
        const LearnerSettings learner(env.settings(), c.language);
        SCOPED_TRACE(c.levelKey);
        EXPECT_EQ(learner.levelKey(), c.levelKey);
        EXPECT_EQ(learner.wantedLevelsKey(), c.wantedKey);
        // Nothing has been written yet. storedLevel() reports the absence itself, while level()
        // replaces it with A1.
        EXPECT_EQ(learner.storedLevel(), std::nullopt);
        EXPECT_EQ(learner.level(), "A1") << "absent reads as A1";
    }
    // The keys are C strings, so STREQ is needed to compare text instead of addresses. Neither key
    // carries a language suffix.
    EXPECT_STREQ(LearnerSettings::kHandsFreeKey, "roadAutoListen");
    EXPECT_STREQ(LearnerSettings::kPlaybackRateKey, "playbackRate");

    AppSettings &store = env.settings();
    LearnerSettings(store, LearnLanguage::en).setLevel("B1");
    LearnerSettings(store, LearnLanguage::fa).setWantedLevels({"A2", "B1"});
    EXPECT_EQ(store.value("learnerLevel-en").toString(), "B1");
    EXPECT_EQ(LearnerSettings(store, LearnLanguage::de).level(), "A1") << "German keeps its own";
    EXPECT_EQ(store.value("wantedLevels-fa").toStringList(), (QStringList{"A2", "B1"}));
    EXPECT_EQ(LearnerSettings(store, LearnLanguage::fa).wantedLevels(), (QStringList{"A2", "B1"}));

    // The language given decides the keys, whatever language is stored as the learning one.
    store.setValue("learnLanguage", "en");
    // With English as the stored learning language, German must still report no level of its own.
    EXPECT_EQ(LearnerSettings(store, LearnLanguage::de).storedLevel(), std::nullopt);
    EXPECT_EQ(LearnerSettings(store, LearnLanguage::en).storedLevel(), QString("B1"));
}
