// A grammar round of the Persian course: the rule, each kind of card and its solution read from
// the right (title, lines, examples with their speaker on the right, sentence, options, word
// pieces, correction, solution and explanation).
#include <functional>

#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/exercises/GrammarRoundModel.h"
#include "support/ReadingSide.h"
#include "tests/app/exercises/ExerciseRig.h"
#include "tests/app/exercises/PersianFixtures.h"
#include "tests/support/OffscreenView.h"
#include "tests/support/TempAppEnvironment.h"
#include "tests/support/TextOrder.h"
#include "app/foundation/content/VocabularyStore.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

struct GrammarCase {
    const char *name;
    GrammarCard card;
    // Brings the card to the state to check; none: the rule card.
    std::function<void(GrammarRoundModel &)> act;
    // Texts whose ink hugs the right of their box.
    QStringList atRight;
};

void PrintTo(const GrammarCase &c, std::ostream *os) { *os << c.name; }

// A pick of the option `option`.
std::function<void(GrammarRoundModel &)> pick(int option)
{
    return [option](GrammarRoundModel &round) { round.pick(option); };
}

std::vector<GrammarCase> cases()
{
    const GrammarCard tfWrong = persian::trueFalseCards()[0];
    return {
        {"rule", persian::raChoiceCards()[0], nullptr,
         {"grammar.ruleTitle", "grammar.ruleLine.0", "grammar.ruleLine.1", "grammar.exampleText.0", "grammar.exampleText.1"}},
        {"choose", persian::raChoiceCards()[0], pick(1), {"grammar.sentenceText", "correction.right.words", "grammar.why"}},
        {"pronoun", persian::pronounCard(), pick(1), {"grammar.sentenceText", "grammar.solution"}},
        {"order", persian::orderCard(), [](GrammarRoundModel &round) { round.placeChunk(0), round.placeChunk(1); },
         {"grammar.sentenceText"}},
        {"truefalse", tfWrong, pick(0),
         {"grammar.sentenceText", "correction.wrong.words", "correction.right.words", "grammar.why"}},
        {"compare", persian::compareCard(), pick(0), {"grammar.sentenceText", "grammar.solution"}},
    };
}

class RightToLeftGrammarScreens : public ::testing::TestWithParam<GrammarCase> {};

} // namespace

TEST_P(RightToLeftGrammarScreens, PersianCardsReadFromTheRight)
{
    const GrammarCase &c = GetParam();
    ExerciseRig rig;
    rig.content = std::make_unique<ContentStore>(LearnLanguage::fa);
    GrammarRoundModel round;
    round.open({rig.services(), {}, [](std::vector<int> &) {}}, persian::raTopic({c.card}));
    ASSERT_TRUE(round.sentenceRightToLeft());
    OffscreenView screen{"rtl"};
    ASSERT_TRUE(screen.show("GrammarRoundView", {{"exercise", QVariant::fromValue<QObject *>(&round)}}));
    if (c.act) {
        round.startCards();
        c.act(round);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shows(c.atRight.front()); }));
    const auto [light, dark] = screen.grabBoth(QStringLiteral("grammar-%1-fa").arg(c.name));
    for (const QString &name : c.atRight) {
        SCOPED_TRACE(name.toStdString());
        QQuickItem *text = screen.item(name);
        ASSERT_TRUE(text && text->isVisible());
        EXPECT_TRUE(inkAtRight(light, text));
        EXPECT_TRUE(inkAtRight(dark, text));
    }

    const std::string kind = c.name;
    if (kind == "rule") {
        // The example's speaker stands right of it, where it starts.
        const QRectF example = sceneBox(screen.item("grammar.example.0"));
        const QRectF text = sceneBox(screen.item("grammar.exampleText.0"));
        EXPECT_GT(example.right() - text.right(), text.left() - example.left());
    }
    if (kind == "choose") {
        // Three short options in two columns: the first at the right, the second left of it.
        EXPECT_GT(sceneBox(screen.item("grammar.answer.0")).left(), sceneBox(screen.item("grammar.answer.1")).right());
    }
    if (kind == "order") {
        // The pieces placed are laid from the right, and so are those still offered.
        const QRectF placed = sceneBox(screen.item("grammar.placedPieces"));
        const QRectF first = sceneBox(screen.item("grammar.placedPiece.0"));
        const QRectF second = sceneBox(screen.item("grammar.placedPiece.1"));
        EXPECT_NEAR(first.right(), placed.right(), 1);
        EXPECT_LT(second.right(), first.left());
        const QRectF offered = sceneBox(screen.item("grammar.offered"));
        qreal rightmost = offered.left();
        for (const char *piece : {"grammar.chunk.2", "grammar.chunk.3"})
            rightmost = std::max(rightmost, sceneBox(screen.item(piece)).right());
        EXPECT_NEAR(rightmost, offered.right(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RightToLeftGrammarScreens, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<GrammarCase> &info) { return std::string(info.param.name); });

// A Persian learner whose language is English: the rule's English translations read from the left
// even where a line opens with a Persian word, that word drawn first at the left, and a Persian
// line that opens with a Latin name still reads from the right.
TEST(RightToLeftGrammarScreens, EnglishTranslationsOpeningWithAPersianWordReadFromTheLeft)
{
    ExerciseRig rig;
    ASSERT_TRUE(rig.env.writeFile(QStringLiteral("Models/fa/grammar-tr-en.json"), R"({"ra": {
        "rule.title": "After ه: خسته‌اید, with را.",
        "rule.line.0": "را comes after a definite object, as in این پیراهن را (this shirt).",
        "rule.line.1": "این, آن and names of people are definite."}})"));
    rig.content = std::make_unique<ContentStore>(LearnLanguage::fa);
    VocabularyStore vocabulary(rig.env.settings(), LearnLanguage::fa, VocabularyStore::Setup{QStringList{}, {}});
    vocabulary.setLanguageCode("en");
    rig.env.settings().setValue("grammarTranslations", true);
    ExerciseServices services = rig.services();
    services.vocabulary = &vocabulary;
    GrammarRoundModel round;
    GrammarTopic topic = persian::raTopic({persian::raChoiceCards()[0]});
    // A Persian line that opens with Latin names.
    topic.rule.lines[1] = "Sara و Ali مشخص هستند.";
    round.open({services, {}, [](std::vector<int> &) {}}, topic);
    ASSERT_FALSE(round.translationsRightToLeft());
    OffscreenView screen{"rtl"};
    screen.setLearnLanguage(LearnLanguage::fa);
    ASSERT_TRUE(screen.show("GrammarRoundView", {{"exercise", QVariant::fromValue<QObject *>(&round)}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shows("grammar.ruleLineTranslation.1"); }));
    const auto [light, dark] = screen.grabBoth(QStringLiteral("grammar-rule-fa-en"));
    struct Line {
        const char *name;
        QString first;
        QString next;
    };
    for (const Line &line : {Line{"grammar.ruleTitleTranslation", QStringLiteral("ه"), QStringLiteral("خسته")},
                             Line{"grammar.ruleLineTranslation.0", QStringLiteral("را"), QStringLiteral("comes")},
                             Line{"grammar.ruleLineTranslation.1", QStringLiteral("این"), QStringLiteral("آن")},
                             Line{"grammar.ruleLineTranslation.1", QStringLiteral("آن"), QStringLiteral("names")}}) {
        SCOPED_TRACE(line.name);
        QQuickItem *text = screen.item(line.name);
        ASSERT_TRUE(text && text->isVisible());
        // Its side: the left, where its ink starts.
        EXPECT_EQ(text->property("effectiveHorizontalAlignment").toInt(), Qt::AlignLeft);
        const std::optional<InkSpan> ink = inkSpan(light, sceneBox(text));
        ASSERT_TRUE(ink.has_value());
        EXPECT_LT(ink->left - sceneBox(text).left(), 4);
        // Its order: the Persian opening word left of the English that follows it, as drawn.
        EXPECT_TRUE(drawnLeftOf(text->property("text").toString(), line.first, line.next, text->property("font").value<QFont>()));
    }
    // The Persian rule lines read from the right, the one opening with Latin names too.
    EXPECT_TRUE(inkAtRight(light, screen.item("grammar.ruleLine.0")));
    QQuickItem *names = screen.item("grammar.ruleLine.1");
    EXPECT_TRUE(inkAtRight(light, names));
    EXPECT_TRUE(drawnLeftOf(names->property("text").toString(), QStringLiteral("هستند"), QStringLiteral("Sara"),
                            names->property("font").value<QFont>()));
}
