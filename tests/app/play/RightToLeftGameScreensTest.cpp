// The quiz games in a Persian round: the Persian words offered as options start at the right
// (the first option in the grid's top right), and the correction after a sentence runs from the
// right with its symbol there; an English meaning or a category keeps the interface's side.
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "core/json/StrictJson.h"
#include "support/ReadingSide.h"
#include "tests/app/exercises/PersianFixtures.h"
#include "tests/app/play/PlayRig.h"
#include "tests/support/OffscreenView.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Fruit and drinks of the Persian vocabulary: two topics of four words each, for the blitz and
// the odd one out.
constexpr char kPersianVocabulary[] = R"({
  "languages": [],
  "worlds": [{"id": "food", "de": "Essen und Trinken", "en": "Food and drink", "topics": [
    {"id": "fruit-vegetables", "de": "Obst und Gemüse", "en": "Fruit and vegetables", "lessons": [["سیب", "موز", "انگور", "پرتقال"]]},
    {"id": "drinks", "de": "Getränke", "en": "Drinks", "lessons": [["آب", "قهوه", "چای", "دوغ"]]}]}],
  "words": {
    "سیب": {"s": "n", "c": "A1", "t": "fruit-vegetables", "r": 1},
    "موز": {"s": "n", "c": "A1", "t": "fruit-vegetables", "r": 2},
    "انگور": {"s": "n", "c": "A1", "t": "fruit-vegetables", "r": 3},
    "پرتقال": {"s": "n", "c": "A1", "t": "fruit-vegetables", "r": 4},
    "آب": {"s": "n", "c": "A1", "t": "drinks", "r": 5},
    "قهوه": {"s": "n", "c": "A1", "t": "drinks", "r": 6},
    "چای": {"s": "n", "c": "A1", "t": "drinks", "r": 7},
    "دوغ": {"s": "n", "c": "A1", "t": "drinks", "r": 8}
  }
})";
constexpr char kEnglishMeanings[] = R"({
  "سیب": ["apple"], "موز": ["banana"], "انگور": ["grapes"], "پرتقال": ["orange"],
  "آب": ["water"], "قهوه": ["coffee"], "چای": ["tea"], "دوغ": ["yoghurt drink"]
})";

// The words above, and the را topic's six choice cards and six true/false cards as the level's
// grammar.
void writePersianCourse(const QString &folder, AppSettings &settings)
{
    TempAppEnvironment::writeFileAt(folder + "/vocab_de.json", kPersianVocabulary);
    TempAppEnvironment::writeFileAt(folder + "/vocab_en.json", kEnglishMeanings);
    settings.setValue(QStringLiteral("nativeLanguage"), QStringLiteral("en"));
    std::vector<GrammarCard> cards = persian::raChoiceCards();
    for (GrammarCard &card : persian::trueFalseCards())
        cards.push_back(std::move(card));
    const GrammarTopic topic = persian::raTopic(std::move(cards));
    const GrammarIndexEntry entry{topic.id, topic.level, topic.title, topic.term, topic.order, std::int64_t(topic.cards.size())};
    TempAppEnvironment::writeFileAt(folder + "/grammar-index.json",
                                    QByteArray::fromStdString(json::encode(std::vector<GrammarIndexEntry>{entry}).dump()));
    TempAppEnvironment::writeFileAt(folder + "/grammar-ra.json", QByteArray::fromStdString(json::encode(topic).dump()));
}

struct GameCase {
    const char *game;
    // The options are Persian words in a two-column grid.
    bool persianGrid;
    // The question shown is answered: its correction (a wrong sentence too, for true/false).
    bool correction;
};

void PrintTo(const GameCase &c, std::ostream *os) { *os << c.game; }

class RightToLeftGameScreens : public ::testing::TestWithParam<GameCase>, protected PlayRig {
protected:
    RightToLeftGameScreens() : PlayRig(LearnLanguage::fa, writePersianCourse) {}

    OffscreenView screen{"rtl"};
};

} // namespace

TEST_P(RightToLeftGameScreens, PersianOptionsAndCorrectionsReadFromTheRight)
{
    const GameCase c = GetParam();
    ASSERT_TRUE(loaded);
    QQuickItem *view = screen.show("GamePlayView", {{"env", QVariant::fromValue(environment.get())},
                                                    {"game", QString::fromLatin1(c.game)},
                                                    {"level", QStringLiteral("A1")},
                                                    {"readiness", QVariant::fromValue<QObject *>(nullptr)}});
    ASSERT_NE(view, nullptr);
    auto *play = view->property("model").value<GamePlayModel *>();
    ASSERT_TRUE(play && QTest::qWaitFor([&] { return play->state() == GamePlayModel::State::Question; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shows("game.answer.0"); }));

    if (c.persianGrid) {
        ASSERT_EQ(play->optionsLayout(), GamePlayModel::OptionsLayout::Grid);
        const auto [light, dark] = screen.grabBoth(QStringLiteral("game-%1-fa").arg(c.game));
        // Read from the right: the first option at the top right, the second left of it, the third under the first.
        const QRectF first = sceneBox(screen.item("game.answer.0"));
        const QRectF second = sceneBox(screen.item("game.answer.1"));
        const QRectF third = sceneBox(screen.item("game.answer.2"));
        EXPECT_GT(first.left(), second.right());
        EXPECT_DOUBLE_EQ(first.top(), second.top());
        EXPECT_DOUBLE_EQ(third.left(), first.left());
        EXPECT_GT(third.top(), first.bottom());
    }
    if (c.correction) {
        // True/false: on to a sentence that is wrong, whose correction shows it above the right one.
        while (std::string(c.game) == "trueFalse" && !play->current()->showsWrongSentence) {
            play->choose(play->current()->answer);
            revealHeard();
            play->advance();
            ASSERT_EQ(play->state(), GamePlayModel::State::Question);
        }
        play->choose(play->current()->answer == 0 ? 1 : 0);
        revealHeard();
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shows("game.correction"); }));
        const auto [light, dark] = screen.grabBoth(QStringLiteral("game-%1-fa-answered").arg(c.game));
        QStringList rows{QStringLiteral("correction.right")};
        if (play->showsWrongSentence())
            rows.prepend(QStringLiteral("correction.wrong"));
        EXPECT_EQ(rows.size(), std::string(c.game) == "trueFalse" ? 2 : 1);
        for (const QString &row : rows) {
            SCOPED_TRACE(row.toStdString());
            QQuickItem *words = screen.item(row + ".words");
            ASSERT_NE(words, nullptr);
            EXPECT_TRUE(inkAtRight(light, words));
            EXPECT_TRUE(inkAtRight(dark, words));
            // The cross or the check stands right of the words, where the sentence starts.
            const QRectF side = sceneBox(screen.item(row));
            const QRectF box = sceneBox(words);
            EXPECT_TRUE(inkSpan(light, QRectF(box.right(), side.top(), side.right() - box.right(), side.height())).has_value());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Games, RightToLeftGameScreens,
                         ::testing::Values(GameCase{"blitz", true, false}, GameCase{"oddOne", true, false},
                                           GameCase{"gap", false, true}, GameCase{"trueFalse", false, true}),
                         [](const ::testing::TestParamInfo<GameCase> &info) { return std::string(info.param.game); });
