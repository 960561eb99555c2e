// A new learner past the Learn tab opens Spelling from the Speak tab, types "Mia", and opens the
// practice. Holding the record button they spell it with the German table's code words
// (espeak-ng's rendering through the file-fed microphone): "Martha Ida Anton" is heard among the
// table's words and comes out perfect; spelled with another code word for the I, that letter is
// shown with the word heard in its place.
#include <iostream>

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include "app/freespeech/SpellingPageModel.h"
#include "app/freespeech/SpellingPracticeModel.h"
#include "app/speech/PackageTranscriber.h"
#include "tests/journey/Journey.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class SpellingJourney : public Journey {
protected:
    SpellingJourney() { shots = QStringLiteral("spelling"); }

    // Spells into the practice and waits for its result; the words heard.
    QStringList spell(const QString &codeWords)
    {
        holdAndSay(QStringLiteral("spellPractice.record"),
                   [&] { return practice->take()->stage() == SpeakingStage::recording; },
                   LearnerVoice::take(lexicon(), codeWords));
        EXPECT_TRUE(waitUntil([&] { return practice->take()->stage() == SpeakingStage::result; }, 60000))
            << "never checked: stage " << int(practice->take()->stage());
        return practice->heard();
    }
    QString statusOf(int row) const { return practice->rows().value(row).toMap().value("status").toString(); }

    QPointer<SpellingPracticeModel> practice;
};

} // namespace

TEST_F(SpellingJourney, ALearnerSpellsAName)
{
    ASSERT_NO_FATAL_FAILURE(firstStart());
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("practice")));
    QQuickItem *tab = nullptr;
    ASSERT_TRUE(speakTabPractice(tab));
    scrollTo(QStringLiteral("speak.spelling"));
    tap(QStringLiteral("speak.spelling"));
    QQuickItem *pageView = shown(QStringLiteral("spelling"));
    ASSERT_NE(pageView, nullptr) << "Spelling did not open";
    auto *page = pageView->property("model").value<SpellingPageModel *>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->kindValue(), SpellingPageModel::Table::GermanLegacy);
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("spell.text"), QStringLiteral("Mia")));
    EXPECT_EQ(page->text(), "Mia");
    ASSERT_NE(shown(QStringLiteral("spell.chip.2")), nullptr);
    snap("page");

    tap(QStringLiteral("spell.practice"));
    QQuickItem *practiceView = shown(QStringLiteral("spellPractice"));
    ASSERT_NE(practiceView, nullptr) << "the practice did not open";
    practice = practiceView->property("model").value<SpellingPracticeModel *>();
    ASSERT_TRUE(practice);
    EXPECT_EQ(practice->target(), "Mia");
    ASSERT_TRUE(waitUntil([&] { return practice->take()->transcriber()->state().is(TranscriberState::Case::ready); }))
        << "recognition is not ready: "
        << QMetaEnum::fromType<SpeakingTake::Notice>().valueToKey(int(practice->take()->notice()));
    snap("ready");

    const QStringList right = spell(QStringLiteral("Martha Ida Anton"));
    std::cout << "[ spelling ] said \"Martha Ida Anton\", heard \"" << right.join(' ').toStdString() << '"' << std::endl;
    ASSERT_EQ(practice->resultCase(), SpellingPracticeModel::ResultCase::Panel);
    EXPECT_TRUE(practice->perfect()) << practice->summary().toStdString();
    EXPECT_EQ(right, (QStringList{"Martha", "Ida", "Anton"}));
    EXPECT_TRUE(shown(QStringLiteral("spellPractice.result")));
    snap("perfect");

    fallSilent();
    const QStringList wrong = spell(QStringLiteral("Martha Otto Anton"));
    std::cout << "[ spelling ] said \"Martha Otto Anton\", heard \"" << wrong.join(' ').toStdString() << '"' << std::endl;
    ASSERT_EQ(practice->resultCase(), SpellingPracticeModel::ResultCase::Panel);
    EXPECT_FALSE(practice->perfect());
    EXPECT_EQ(statusOf(0), "correct");
    EXPECT_EQ(statusOf(1), "wrong") << "the I spelled with Otto";
    EXPECT_EQ(practice->rows().value(1).toMap().value("heard").toString(), "Otto");
    EXPECT_EQ(statusOf(2), "correct");
    snap("wrong-letter");

    // Back on the page: silent, its word and table unchanged.
    tap(QStringLiteral("speak.stack.back"));
    ASSERT_NE(shown(QStringLiteral("spelling")), nullptr);
    EXPECT_FALSE(page->practiceOpen());
    EXPECT_EQ(page->text(), "Mia");
    EXPECT_EQ(page->playing(), SpellingPageModel::Playing::Nothing);
}
