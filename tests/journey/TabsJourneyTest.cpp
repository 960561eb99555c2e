// A new learner past the Learn tab: the Speak tab (a word, its drill, a sound topic), Words (an
// own word, the AI import), Progress, the settings (the microphone set to Hold), and English
// chosen as the learning language and German again, with German's words still there.
#include <algorithm>

#include <gtest/gtest.h>

#include "app/words/WordsViewModel.h"
#include "tests/journey/Journey.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class TabsJourney : public Journey {
protected:
    TabsJourney() { shots = QStringLiteral("tabs"); }
};

} // namespace

TEST_F(TabsJourney, ANewLearnerSpeaksAddsWordsSeesProgressChangesSettingsAndSwitchesLanguage)
{
    ASSERT_NO_FATAL_FAILURE(firstStart());

    ASSERT_NO_FATAL_FAILURE(speakAWordAndDrillIt());
    ASSERT_NO_FATAL_FAILURE(visitASoundTopic());

    ASSERT_NO_FATAL_FAILURE(addAnOwnWord(QStringLiteral("Fahrrad"), QStringLiteral("bicycle")));
    ASSERT_NO_FATAL_FAILURE(
        addAnOwnWord(QStringLiteral("Kastanie"), QStringLiteral("chestnut"), QStringLiteral("Schmetterling")));
    ASSERT_NO_FATAL_FAILURE(importWordsFromAChat());

    ASSERT_NO_FATAL_FAILURE(lookAtProgress(0));
    ASSERT_NO_FATAL_FAILURE(switchTheMicrophoneToHold());

    // English, then German again: German's own words are still there.
    ASSERT_NO_FATAL_FAILURE(switchLearningLanguage(QStringLiteral("en")));
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("way")));
    snap("english-learn-tab");
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("words")));
    // English has no own words yet: German's stay with German.
    auto *englishWords = modelOf<WordsViewModel>(QStringLiteral("tab.words"));
    ASSERT_NE(englishWords, nullptr);
    EXPECT_EQ(englishWords->ownCount(), 0);
    EXPECT_EQ(englishWords->words()->count(), 0);
    snap("english-words-tab");
    ASSERT_NO_FATAL_FAILURE(switchLearningLanguage(QStringLiteral("de")));
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("words")));
    auto *words = modelOf<WordsViewModel>(QStringLiteral("tab.words"));
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(waitUntil([&] { return words->ownCount() == 5; })) << words->ownCount();
    const QList<QVariantMap> &rows = words->words()->rows();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const QVariantMap &row) {
        return row.value(QStringLiteral("word")).toString().compare(QLatin1String("Fahrrad"), Qt::CaseInsensitive) == 0;
    })) << "German's own word is gone";
    snap("german-words-again");
}
