// The spelling page's model: the table setting per learning language and its default; the typed
// word as chips (the German groups, ß, letters the table lacks, blanks); the letter grid of each
// table; the Play button's row and what stops it; the practice link and its launch flag.
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/speaking/SpellingPageModel.h"
#include "tests/app/speaking/FreeSpeechRig.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

// The chips as "S Schule" pieces ("Ü –" for none).
QStringList chipTexts(const SpellingPageModel &page)
{
    QStringList out;
    for (const QVariant &chip : page.chips()) {
        const QVariantMap map = chip.toMap();
        const QString word = map.value("word").toString();
        out << map.value("letter").toString() + ' ' + (word.isEmpty() ? QStringLiteral("–") : word);
    }
    return out;
}

// Gives the position of the first lit item, or -1 when none is lit. A second lit item would go
// unnoticed.
int highlighted(const QVariantList &items)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].toMap().value("highlighted").toBool())
            return int(i);
    return -1;
}

// The page holds a pointer into base, so base has to stay declared first: it is then built before
// the page and destroyed after it.
struct PageRig {
    PageRig() { page.setEnv(&base.environment); }
    VirtualTime &time() { return base.env.time(); }
    // Ends what the voice is saying. To reach the next letter the tests follow this with an
    // advance of the virtual clock by kSettle plus kPause.
    void voiceFinishes()
    {
        base.devices.voice->finishAll();
        settle();
    }

    FreeSpeechRig base;
    SpellingPageModel page;
};

} // namespace

TEST(SpellingPageModel, EachLearningLanguageHasItsOwnStoredTable)
{
    TempAppEnvironment env;
    using Kind = SpellingAlphabet::Kind;
    EXPECT_EQ(SpellingPageModel::storedKind(LearnLanguage::de), Kind::germanLegacy);
    EXPECT_EQ(SpellingPageModel::storedKind(LearnLanguage::en), Kind::nato);
    EXPECT_EQ(SpellingPageModel::storedKind(LearnLanguage::fa), Kind::nato);
    // German uses the bare key while English adds its code, so a choice for one language cannot
    // overwrite the other.
    EXPECT_EQ(SpellingPageModel::settingKey(LearnLanguage::de), "spellingTable");
    EXPECT_EQ(SpellingPageModel::settingKey(LearnLanguage::en), "spellingTable-en");

    SpellingPageModel page;
    EXPECT_EQ(page.label(), "German (Anton, Berta, Cäsar)");
    page.setKindName(QStringLiteral("germanDIN2022"));
    EXPECT_EQ(AppSettings::string("spellingTable"), QStringLiteral("germanDIN2022"));
    EXPECT_EQ(SpellingPageModel::storedKind(LearnLanguage::en), Kind::nato) << "English keeps its own";
    // A stored name that matches no table reads as the default of the language, here nato.
    AppSettings::setValue("spellingTable-en", "nonsense");
    EXPECT_EQ(SpellingPageModel::storedKind(LearnLanguage::en), Kind::nato);
    // An unknown name set through the page is ignored rather than reset to the default: the page
    // stays on germanDIN2022 and does not go back to germanLegacy.
    page.setKindName(QStringLiteral("klingon"));
    EXPECT_EQ(page.kind(), Kind::germanDIN2022);

    QStringList labels;
    for (const QVariant &table : page.tables())
        labels << table.toMap().value("label").toString();
    EXPECT_EQ(labels, (QStringList{"German (Anton, Berta, Cäsar)", "International (Alfa, Bravo, Charlie)",
                                   "German official 2022 (Aachen, Berlin)"}));
}

TEST(SpellingPageModel, TheTypedWordAsChipsAndTheGridOfEachTable)
{
    TempAppEnvironment env;
    SpellingPageModel page;
    struct Case {
        const char *kind, *text;
        QStringList chips;
    };
    // A group of letters becomes one chip that shows only its first letter: Schmidt has seven
    // letters but five chips, as Sch turns into "S Schule". The group depends on the table, so
    // Bach has three chips in germanLegacy (ch is Charlotte) and four in germanDIN2022. The ß
    // counts as two S, which makes seven chips of the six letters in Straße. A letter without a
    // code word keeps its chip, while blanks give none.
    const Case cases[] = {
        {"germanLegacy", "Schmidt", {"S Schule", "M Martha", "I Ida", "D Dora", "T Theodor"}},
        {"germanLegacy", "Bach", {"B Berta", "A Anton", "C Charlotte"}},
        {"germanDIN2022", "Bach", {"B Berlin", "A Aachen", "C Chemnitz", "H Hamburg"}},
        {"germanLegacy", "Straße", {"S Samuel", "T Theodor", "R Richard", "A Anton", "S Samuel", "S Samuel", "E Emil"}},
        {"nato", "Müller", {"M Mike", "Ü –", "L Lima", "L Lima", "E Echo", "R Romeo"}},
        {"nato", "  Anna Lena ", {"A Alfa", "N November", "N November", "A Alfa", "L Lima", "E Echo", "N November", "A Alfa"}},
        {"nato", "   ", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // All cases share one page, so each also replaces the table and the text that the case
        // before it left.
        page.setKindName(QString::fromLatin1(c.kind));
        page.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(chipTexts(page), c.chips);
    }
    // This relies on the blank case being the last one above; a case with letters after it would
    // leave a word to spell and change the title.
    EXPECT_EQ(page.playTitle(), "Play the whole alphabet") << "blanks only";

    const std::pair<const char *, std::size_t> grids[] = {{"nato", 26}, {"germanDIN2022", 30}, {"germanLegacy", 32}};
    for (const auto &[kind, count] : grids) {
        page.setKindName(QString::fromLatin1(kind));
        EXPECT_EQ(page.gridLetters().size(), count) << kind;
    }
    // Both checks read the table the loop leaves selected, so germanLegacy has to stay last in
    // grids. Index 26 is the 27th entry, the first beyond the number of letters the nato grid has.
    EXPECT_EQ(page.gridLetters().back(), "SCH");
    EXPECT_EQ(page.letters().at(26).toMap().value("word").toString(), "Ärger");
}

// "Müller" in the international table: M, L, L, E, R in turn, the Ü skipped and never lit.
TEST(SpellingPageModel, PlayingAWordLightsEachChipWithACodeWordInTurn)
{
    PageRig rig;
    rig.page.setKindName(QStringLiteral("nato"));
    rig.page.setText(QStringLiteral("Müller"));
    EXPECT_EQ(rig.page.playTitle(), "Spell it out");
    rig.page.togglePlaying();
    EXPECT_EQ(rig.page.playingName(), "word");
    EXPECT_EQ(rig.page.playTitle(), "Stop");
    EXPECT_EQ(rig.page.scrollTarget(), -1) << "a word does not scroll";
    std::vector<int> lit;
    // The lit chip is read before the voice finishes, because the advance moves the light on. The
    // bound of six, one pass per letter, keeps a page that never stops from looping forever; here
    // the fifth pass ends the word and the loop leaves early.
    for (int i = 0; i < 6 && rig.page.playingName() == "word"; ++i) {
        lit.push_back(highlighted(rig.page.chips()));
        rig.voiceFinishes();
        rig.time().advance(SpellingSequencer::kSettle + SpellingSequencer::kPause);
    }
    // The positions tell the two L apart (2 and 3), which the spoken texts cannot, and show that
    // index 1, the Ü, was passed over.
    EXPECT_EQ(lit, (std::vector<int>{0, 2, 3, 4, 5}));
    EXPECT_EQ(rig.page.playingName(), "");
    EXPECT_EQ(rig.base.devices.voice->spokenTexts(),
              (QStringList{"M wie Mike", "L wie Lima", "L wie Lima", "E wie Echo", "R wie Romeo"}));
}

TEST(SpellingPageModel, TheAlphabetPlaysAndEverythingElseStopsIt)
{
    PageRig rig;
    // No text was set, so the button plays the alphabet and not a word.
    rig.page.togglePlaying();
    EXPECT_EQ(rig.page.playingName(), "alphabet");
    EXPECT_EQ(highlighted(rig.page.letters()), 0);
    EXPECT_EQ(rig.page.scrollTarget(), 0);
    rig.voiceFinishes();
    rig.time().advance(SpellingSequencer::kSettle + SpellingSequencer::kPause);
    // Unlike a word, the alphabet moves the scroll target along with the letter being played.
    EXPECT_EQ(rig.page.scrollTarget(), 1);

    // Tapping a cell: the row stops and only that letter is said.
    rig.page.speakLetter(QStringLiteral("SCH"), QStringLiteral("Schule"));
    EXPECT_EQ(rig.page.playingName(), "");
    EXPECT_EQ(highlighted(rig.page.letters()), -1);
    EXPECT_EQ(rig.base.devices.voice->spokenTexts().back(), "SCH wie Schule");

    // The Play button again, a table change, the practice link, the page going: each stops it.
    const std::vector<std::function<void()>> stoppers{
        [&] { rig.page.togglePlaying(); },
        [&] { rig.page.setKindName(QStringLiteral("nato")); },
        [&] { rig.page.openPractice(); },
        [&] { rig.page.disappear(); },
    };
    // Every pass starts the alphabet again on the same page, so what a stopper changes carries
    // over: after the second one the nato table is played, and after the third the practice is
    // already open.
    for (std::size_t i = 0; i < stoppers.size(); ++i) {
        SCOPED_TRACE(i);
        rig.page.togglePlaying();
        // Without this check a playback that never started would look the same as one that was
        // stopped.
        ASSERT_EQ(rig.page.playingName(), "alphabet");
        stoppers[i]();
        EXPECT_EQ(rig.page.playingName(), "");
        EXPECT_EQ(rig.page.scrollTarget(), -1);
    }
    // The practice opened by the third stopper is still open after disappear, which ends the
    // playback but does not close it.
    EXPECT_TRUE(rig.page.practiceOpen());
    rig.page.setPracticeOpen(false);
    EXPECT_EQ(rig.page.kindName(), "nato") << "the table change is kept";
}

TEST(SpellingPageModel, TheLaunchFlagOpensThePracticeAtOnce)
{
    TempAppEnvironment env;
    // A new page is made for each check, so the flag has to take effect without any other call on
    // the page.
    EXPECT_FALSE(SpellingPageModel().practiceOpen());
    AppSettings::setValue(QString::fromLatin1(SpellingPageModel::kLaunchFlag), true);
    EXPECT_TRUE(SpellingPageModel().practiceOpen());
}
