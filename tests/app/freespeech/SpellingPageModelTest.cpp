// The spelling page's model: the table setting per learning language and its default; the typed
// word as chips (the German groups, ß, letters the table lacks, blanks); the letter grid of each
// table; the Play button's row and what stops it; the practice link and its launch flag.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/foundation/settings/AppSettings.h"
#include "app/freespeech/SpellingPageModel.h"
#include "tests/app/freespeech/FreeSpeechRig.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

// The chips as "S Schule" pieces ("Ü –" for none).
QStringList chipTexts(const SpellingPageModel &page)
{
    // A chip without a code word stays in the list as its letter and a dash, because a missing
    // "word" key and an empty one both read as an empty string. The comparison therefore sees
    // skipped letters too, not only the spoken ones.
    QStringList out;
    for (const QVariant &chip : page.chips()) {
        const QVariantMap map = chip.toMap();
        const QString word = map.value("word").toString();
        out << map.value("letter").toString() + ' ' + (word.isEmpty() ? QStringLiteral("–") : word);
    }
    return out;
}

// Gives the index of the first lit entry, or -1 when none is lit. It stops at the first hit, so it
// does not notice a second entry lit at the same time.
int highlighted(const QVariantList &items)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].toMap().value("highlighted").toBool())
            return int(i);
    return -1;
}

// Joins a page to the environment of a free speech rig. The rig's own FreeSpeechModel stays unused
// here; only its voice, settings and virtual time matter.
struct PageRig {
    PageRig() { page.setEnv(&base.environment); }
    VirtualTime &time() { return base.env.time(); }
    void voiceFinishes()
    {
        // Utterances of the test voice end only on this call, so a playing row stays at its letter
        // until then. Settling afterwards lets the page take in the end before the test moves the
        // clock.
        base.devices.voice->finishAll();
        settle();
    }

    // Declared before the page so that it is destroyed after it: the page holds a pointer to this
    // rig's environment.
    FreeSpeechRig base;
    SpellingPageModel page;
};

} // namespace

// Follows the setting from its default through a write by property to an unreadable stored value.
// The steps build on each other, since they share one settings store.
TEST(SpellingPageModel, EachLearningLanguageHasItsOwnStoredTable)
{
    PageRig rig;
    AppSettings &settings = rig.base.env.settings();
    using Kind = SpellingAlphabet::Kind;
    // Nothing is stored yet, so these three are pure defaults: the German table for German, the
    // international one for English and Persian.
    EXPECT_EQ(SpellingPageModel::storedKind(settings, LearnLanguage::de), Kind::germanLegacy);
    EXPECT_EQ(SpellingPageModel::storedKind(settings, LearnLanguage::en), Kind::nato);
    EXPECT_EQ(SpellingPageModel::storedKind(settings, LearnLanguage::fa), Kind::nato);
    // German uses the bare key, while English adds its language code. Changing either form would
    // lose the choices already stored under it.
    EXPECT_EQ(SpellingPageModel::settingKey(LearnLanguage::de), "spellingTable");
    EXPECT_EQ(SpellingPageModel::settingKey(LearnLanguage::en), "spellingTable-en");

    // Before the environment comes a page shows the language's own table and keeps no choice.
    SpellingPageModel early;
    EXPECT_EQ(early.kind(), Kind::germanLegacy);
    early.setKind(Kind::nato);
    // The choice made on the page without an environment must not reach the store, or the German
    // default checked next on the rig's page would be gone.
    EXPECT_FALSE(settings.contains("spellingTable"));

    SpellingPageModel &page = rig.page;
    EXPECT_EQ(page.label(), "German (Anton, Berta, Cäsar)");
    // QML sets the table as an enum; the setting keeps its raw name.
    EXPECT_TRUE(page.setProperty("kind", QVariant::fromValue(SpellingPageModel::Table::GermanDIN2022)));
    EXPECT_EQ(page.kind(), Kind::germanDIN2022);
    EXPECT_EQ(page.property("kind").value<SpellingPageModel::Table>(), SpellingPageModel::Table::GermanDIN2022);
    EXPECT_EQ(settings.string("spellingTable"), QStringLiteral("germanDIN2022"));
    // A number that names no table changes nothing.
    for (const int wrong : {-1, 3}) {
        // Goes in as a plain int through the property, the way a QML binding could deliver it, so
        // the range check has to sit behind the setter.
        page.setProperty("kind", wrong);
        EXPECT_EQ(page.kind(), Kind::germanDIN2022) << wrong;
    }
    EXPECT_EQ(settings.string("spellingTable"), QStringLiteral("germanDIN2022"));
    EXPECT_EQ(SpellingPageModel::storedKind(settings, LearnLanguage::en), Kind::nato) << "English keeps its own";
    // A stored name of no table reads as the language's own and is left as it stands.
    settings.setValue("spellingTable-en", "nonsense");
    EXPECT_EQ(SpellingPageModel::storedKind(settings, LearnLanguage::en), Kind::nato);
    EXPECT_EQ(settings.string("spellingTable-en"), QStringLiteral("nonsense"));

    // The order counts as well as the content: label, name and enum value are gathered in
    // parallel, so entry 1 must be the international table in all three lists.
    QStringList labels, names;
    QList<SpellingPageModel::Table> kinds;
    for (const QVariant &table : page.tables()) {
        labels << table.toMap().value("label").toString();
        names << table.toMap().value("name").toString();
        kinds << table.toMap().value("kind").value<SpellingPageModel::Table>();
    }
    EXPECT_EQ(labels, (QStringList{"German (Anton, Berta, Cäsar)", "International (Alfa, Bravo, Charlie)",
                                   "German official 2022 (Aachen, Berlin)"}));
    EXPECT_EQ(names, (QStringList{"germanLegacy", "nato", "germanDIN2022"}));
    EXPECT_EQ(kinds, (QList<SpellingPageModel::Table>{SpellingPageModel::Table::GermanLegacy, SpellingPageModel::Table::Nato,
                                                      SpellingPageModel::Table::GermanDIN2022}));
}

TEST(SpellingPageModel, TheTypedWordAsChipsAndTheGridOfEachTable)
{
    // Never handed to the page, which works out chips and grid from table and text alone.
    TempAppEnvironment env;
    SpellingPageModel page;
    using Kind = SpellingAlphabet::Kind;
    struct Case {
        Kind kind;
        const char *text;
        QStringList chips;
    };
    // In the old German table SCH and CH are one chip that shows just the first letter, so
    // "Schmidt" gives five chips from seven characters. The 2022 table has no such groups, and
    // "Bach" ends in C and H. The ß becomes two S chips, which makes seven out of the six
    // characters of "Straße". Blanks make no chip, at the ends or between words, but a letter the
    // table lacks keeps an empty one.
    const Case cases[] = {
        {Kind::germanLegacy, "Schmidt", {"S Schule", "M Martha", "I Ida", "D Dora", "T Theodor"}},
        {Kind::germanLegacy, "Bach", {"B Berta", "A Anton", "C Charlotte"}},
        {Kind::germanDIN2022, "Bach", {"B Berlin", "A Aachen", "C Chemnitz", "H Hamburg"}},
        {Kind::germanLegacy, "Straße", {"S Samuel", "T Theodor", "R Richard", "A Anton", "S Samuel", "S Samuel", "E Emil"}},
        {Kind::nato, "Müller", {"M Mike", "Ü –", "L Lima", "L Lima", "E Echo", "R Romeo"}},
        {Kind::nato, "  Anna Lena ", {"A Alfa", "N November", "N November", "A Alfa", "L Lima", "E Echo", "N November", "A Alfa"}},
        {Kind::nato, "   ", {}},
    };
    // One page goes through all the cases, so each must replace both table and text of the one
    // before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        page.setKind(c.kind);
        page.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(chipTexts(page), c.chips);
    }
    // Relies on the last case, whose three blanks are still the page's text. They count as no
    // word, so the button offers the alphabet.
    EXPECT_EQ(page.playTitle(), "Play the whole alphabet") << "blanks only";

    // The old German table has to come last, because the two checks after the loop read the grid
    // it leaves behind.
    const std::pair<Kind, std::size_t> grids[] = {{Kind::nato, 26}, {Kind::germanDIN2022, 30}, {Kind::germanLegacy, 32}};
    for (const auto &[kind, count] : grids) {
        page.setKind(kind);
        EXPECT_EQ(page.gridLetters().size(), count) << rawValue(kind);
    }
    EXPECT_EQ(page.gridLetters().back(), "SCH");
    // Indexes 0 to 25 are A to Z, so 26 is the first entry after the plain alphabet, the Ä.
    EXPECT_EQ(page.letters().at(26).toMap().value("word").toString(), "Ärger");
}

// "Müller" in the international table: M, L, L, E, R in turn, the Ü skipped and never lit.
TEST(SpellingPageModel, PlayingAWordLightsEachChipWithACodeWordInTurn)
{
    PageRig rig;
    rig.page.setKind(SpellingAlphabet::Kind::nato);
    rig.page.setText(QStringLiteral("Müller"));
    EXPECT_EQ(rig.page.playTitle(), "Spell it out");
    rig.page.togglePlaying();
    // Text with something to spell makes the button play the word; with an empty text the same
    // call plays the alphabet.
    EXPECT_EQ(rig.page.playing(), SpellingPageModel::Playing::Word);
    EXPECT_EQ(rig.page.property("playing").value<SpellingPageModel::Playing>(), SpellingPageModel::Playing::Word)
        << "as QML reads it";
    EXPECT_EQ(rig.page.playTitle(), "Stop");
    EXPECT_EQ(rig.page.scrollTarget(), -1) << "a word does not scroll";
    std::vector<int> lit;
    // Five letters have a code word, so five rounds should end the row. The limit of six keeps a
    // row that never stops from hanging the test and still lets one extra letter show up in the
    // list.
    for (int i = 0; i < 6 && rig.page.playing() == SpellingPageModel::Playing::Word; ++i) {
        // Read before the voice finishes, while the letter is still being said.
        lit.push_back(highlighted(rig.page.chips()));
        rig.voiceFinishes();
        // The end of the utterance alone does not bring the next letter: the settle time and the
        // pause must both pass on the virtual clock.
        rig.time().advance(SpellingSequencer::kSettle + SpellingSequencer::kPause);
    }
    // Index 1, the Ü, is missing: its chip stays in place, so the L after it is still index 2.
    EXPECT_EQ(lit, (std::vector<int>{0, 2, 3, 4, 5}));
    EXPECT_EQ(rig.page.playing(), SpellingPageModel::Playing::Nothing);
    // The linking word follows the learning language, German in this rig, even though the code
    // words are international.
    EXPECT_EQ(rig.base.devices.voice->spokenTexts(),
              (QStringList{"M wie Mike", "L wie Lima", "L wie Lima", "E wie Echo", "R wie Romeo"}));
}

TEST(SpellingPageModel, TheAlphabetPlaysAndEverythingElseStopsIt)
{
    PageRig rig;
    // No text has been set, so the button starts the alphabet.
    rig.page.togglePlaying();
    EXPECT_EQ(rig.page.playing(), SpellingPageModel::Playing::Alphabet);
    EXPECT_EQ(highlighted(rig.page.letters()), 0);
    EXPECT_EQ(rig.page.scrollTarget(), 0);
    rig.voiceFinishes();
    rig.time().advance(SpellingSequencer::kSettle + SpellingSequencer::kPause);
    // The scroll target moves with the lit letter, from A at 0 to B at 1, so the grid can keep it
    // in view.
    EXPECT_EQ(rig.page.scrollTarget(), 1);

    // Tapping a cell: the row stops and only that letter is said.
    rig.page.speakLetter(QStringLiteral("SCH"), QStringLiteral("Schule"));
    EXPECT_EQ(rig.page.playing(), SpellingPageModel::Playing::Nothing);
    // The tapped letter is not lit either; lighting belongs to the row.
    EXPECT_EQ(highlighted(rig.page.letters()), -1);
    EXPECT_EQ(rig.base.devices.voice->spokenTexts().back(), "SCH wie Schule");

    // The Play button again, a table change, the practice link, the page going: each stops it.
    const std::vector<std::function<void()>> stoppers{
        [&] { rig.page.togglePlaying(); },
        [&] { rig.page.setKind(SpellingAlphabet::Kind::nato); },
        [&] { rig.page.openPractice(); },
        [&] { rig.page.disappear(); },
    };
    // Each round starts the alphabet afresh, so a stopper is judged by itself. The order matters
    // for what follows: the table change in round 1 and the opened practice in round 2 last until
    // after the loop.
    for (std::size_t i = 0; i < stoppers.size(); ++i) {
        SCOPED_TRACE(i);
        rig.page.togglePlaying();
        ASSERT_EQ(rig.page.playing(), SpellingPageModel::Playing::Alphabet);
        stoppers[i]();
        EXPECT_EQ(rig.page.playing(), SpellingPageModel::Playing::Nothing);
        EXPECT_EQ(rig.page.scrollTarget(), -1);
    }
    // Opened by the third stopper and still open after the page has gone, so leaving the page does
    // not close the practice.
    EXPECT_TRUE(rig.page.practiceOpen());
    rig.page.setPracticeOpen(false);
    EXPECT_EQ(rig.page.kindValue(), SpellingPageModel::Table::Nato) << "the table change is kept";
}

TEST(SpellingPageModel, TheLaunchFlagOpensThePracticeAtOnce)
{
    FreeSpeechRig base;
    SpellingPageModel without;
    without.setEnv(&base.environment);
    // Checked before the flag is stored, since the settings are shared by both pages.
    EXPECT_FALSE(without.practiceOpen());

    base.env.settings().setValue(QString::fromLatin1(SpellingPageModel::kLaunchFlag), true);
    SpellingPageModel page;
    EXPECT_FALSE(page.practiceOpen()) << "the flag is the environment's store's";
    // Has to listen before the environment is set, because the page reads the flag inside that
    // call and the signal would be missed afterwards.
    QSignalSpy opened(&page, &SpellingPageModel::practiceOpenChanged);
    page.setEnv(&base.environment);
    EXPECT_TRUE(page.practiceOpen());
    EXPECT_EQ(opened.count(), 1) << "the view opens the practice when told";
}
