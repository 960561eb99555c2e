/*
 * Checks that a road game reports its changes to the views: which signals fire, what the getters
 * then return, and how the run's enums map to the views' own. Helper functions build a two-word
 * level and scored words, and Spies counts the game's signals. The tests follow a run's order,
 * with start, arrive at a gate, assess or pass, then beginDrive to the next. Times are passed in
 * as offsets from one fixed instant, so nothing waits.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include <QMetaEnum>
#include <QSignalSpy>

#include "app/road/model/RoadGame.h"

using namespace quendal;
using PhonemeScoring::Verdict;

namespace {

const Instant t0 = Instant::fromReferenceSeconds(800000000.0);

RoadGame::Level twoWords()
{
    RoadGame::Level level;
    level.id = "mine";
    level.kind = RoadKind::Mine{};
    level.title = "My words";
    level.words = {"Haus", "Quokka"};
    return level;
}

// Keeps the fields consistent with the verdict: a flagged sound gets the low score -3.0 and a
// competitor, any other gets -0.5 and no competitor.
RoadGame::PhoneResult phone(const char *cls, Verdict verdict = Verdict::fine)
{
    RoadGame::PhoneResult p;
    p.phoneClass = cls;
    p.verdict = verdict;
    p.gop = verdict == Verdict::flagged ? -3.0 : -0.5;
    p.competitor = verdict == Verdict::flagged ? std::optional<std::string>("u") : std::nullopt;
    return p;
}

// Passing nullopt for the phones means the word has no sound scores at all, which the game treats
// differently from a list of scored sounds.
RoadGame::WordResult word(const char *text, std::optional<std::vector<RoadGame::PhoneResult>> phones)
{
    RoadGame::WordResult w;
    w.word = text;
    w.phones = std::move(phones);
    return w;
}

// A view enum's key as the run names it ("RepeatAfter" → "repeatAfter").
template <class Enum> std::string runName(Enum value)
{
    const QMetaEnum meta = QMetaEnum::fromType<Enum>();
    // valueToKey returns null for a value the enum doesn't have; "?" then matches no run name, so
    // the comparison fails instead of building a string from null.
    std::string key = meta.valueToKey(int(value)) ? meta.valueToKey(int(value)) : "?";
    // The cast matters because tolower is undefined for negative char values.
    key[0] = char(std::tolower(static_cast<unsigned char>(key[0])));
    return key;
}

// Counts every signal of the game's meta-object.
struct Spies {
    explicit Spies(RoadGame &game)
    {
        // Starting at methodOffset skips the signals inherited from the base class, such as
        // destroyed. Signals are keyed by name, so overloads would share the first one's spy.
        const QMetaObject *meta = game.metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (m.methodType() == QMetaMethod::Signal)
                spies.emplace(QString::fromLatin1(m.name()), std::make_unique<QSignalSpy>(&game, m));
        }
    }
    // at() throws for an unknown name, so a misspelt signal fails the test instead of counting as
    // zero.
    int count(const char *name) const { return spies.at(QString::fromLatin1(name))->count(); }
    QStringList fired() const
    {
        // The map is ordered by name, so the list comes out sorted and can be compared with a
        // literal one.
        QStringList out;
        for (const auto &[name, spy] : spies)
            if (spy->count() > 0)
                out << name;
        return out;
    }
    void clear()
    {
        for (auto &[name, spy] : spies)
            spy->clear();
    }
    // Held by pointer because a QSignalSpy can't be copied or moved.
    std::map<QString, std::unique_ptr<QSignalSpy>> spies;
};

} // namespace

TEST(RoadGame, UnchangedAssignmentsNotifyNobody)
{
    RoadGame game(twoWords());
    Spies spies(game);
    game.setPhase(RoadPhase::idle);
    game.setRevealed(false);
    game.setHeardSpeech(false);
    game.setNote(std::nullopt);
    game.setCards({});
    game.setLastTrend(std::nullopt);
    game.pause(t0); // not running: nothing happens
    EXPECT_EQ(spies.fired(), QStringList());

    // A real change fires the property's own signal and the general one, once each.
    game.setPhase(RoadPhase::waiting);
    EXPECT_EQ(spies.fired(), (QStringList{"changed", "phaseChanged"}));
    EXPECT_EQ(spies.count("changed"), 1);
    EXPECT_EQ(game.phaseValue(), RoadGame::Phase::Waiting);
}

TEST(RoadGame, RulesNotifyWhatTheyChanged)
{
    RoadGame game(twoWords(), "de", [](std::string_view key) { return std::string(key); });
    Spies spies(game);
    game.start(t0);
    EXPECT_EQ(spies.count("changed"), 1);
    for (const char *signal : {"phaseChanged", "driveStartedAtChanged", "runningChanged"})
        EXPECT_EQ(spies.count(signal), 1) << signal;
    // Start sets these to the values they already hold.
    for (const char *signal : {"indexChanged", "heartsChanged", "attemptsChanged", "driveToChanged", "starsChanged"})
        EXPECT_EQ(spies.count(signal), 0) << signal;

    game.arrive(t0.plusSeconds(1.15));
    // The cards are set before the spies are cleared, so that their signals don't mix with those
    // of the assessment.
    game.setCards({RoadGame::GateCard{Article::das, {}, {}, {}, {}, false}, RoadGame::GateCard{}});
    spies.clear();
    // One flagged sound is enough to fail the word, so the gate stays closed and the sound is kept
    // as the hint's subject.
    EXPECT_FALSE(game.assess({word("Haus", std::vector{phone("h"), phone("aʊ", Verdict::flagged), phone("s"), phone("ə")})},
                             t0.plusSeconds(3)));
    for (const char *signal : {"triesChanged", "phaseChanged", "flaggedSoundChanged", "hintChanged", "blockedAtChanged",
                               "burstsChanged", "lastPhonesChanged"})
        EXPECT_EQ(spies.count(signal), 1) << signal;
    // The streak was still zero, so a miss leaves its value as it was and nothing is signalled.
    EXPECT_EQ(spies.count("streakChanged"), 0);
    EXPECT_EQ(game.flaggedSoundText(), "aʊ");
    ASSERT_EQ(game.lastPhones().size(), 4u);
    EXPECT_EQ(game.lastPhones()[1], phone("aʊ", Verdict::flagged));

    game.setLastTrend(WordProgressStore::Trend::worse);
    // The gate is passed after a failed try, so it counts as passed but not as a first try.
    game.pass(t0.plusSeconds(4));
    EXPECT_EQ(game.passedCount(), 1);
    EXPECT_EQ(game.firstTryCount(), 0);
    spies.clear();
    // Reaching the second gate must clear the trend left by the first; the spies were emptied
    // after the trend was set, so the one signal counted is the clearing.
    game.beginDrive(t0.plusSeconds(5), std::nullopt, 0, 1);
    game.arrive(t0.plusSeconds(6.15));
    EXPECT_EQ(game.lastTrend(), std::nullopt);
    EXPECT_EQ(spies.count("lastTrendChanged"), 1);
    EXPECT_EQ(game.expectedAnswerText(), "Quokka");
}

TEST(RoadGame, UnknownWordPassesListenOnly)
{
    RoadGame game(twoWords(), "de", [](std::string_view key) { return std::string(key); });
    game.start(t0);
    // Drives from gate 0 straight on to gate 1, so that "Quokka" is the word being asked.
    game.beginDrive(t0, std::nullopt, 0, 1);
    game.arrive(t0.plusSeconds(1.15));
    Spies spies(game);
    // Without sound scores the word can't be judged, so the gate opens but earns no burst, streak
    // or first try.
    EXPECT_TRUE(game.assess({word("Quokka", std::nullopt)}, t0.plusSeconds(2)));
    EXPECT_TRUE(game.listenOnlyPass());
    EXPECT_EQ(spies.count("listenOnlyPassChanged"), 1);
    EXPECT_EQ(spies.count("burstsChanged"), 0);
    EXPECT_EQ(spies.count("streakChanged"), 0);
    EXPECT_EQ(game.firstTryCount(), 0);
    EXPECT_EQ(game.noteText().toStdString(), std::string(RoadTexts::listenOnly));
}

TEST(RoadGame, DrillTakesConvertBothWays)
{
    RoadGame game(twoWords());
    game.start(t0);
    game.arrive(t0.plusSeconds(1.15));
    game.assess({word("Haus", std::vector{phone("h"), phone("aʊ", Verdict::flagged), phone("s"), phone("ə")})},
                t0.plusSeconds(2));
    const auto syllable = game.syllableToDrill();
    ASSERT_TRUE(syllable);
    game.startDrill(*syllable);
    EXPECT_EQ(game.phaseValue(), RoadGame::Phase::Drill);
    std::vector<RoadGame::PhoneResult> take;
    // The syllable is a half-open range into the phones of the last assessment: lower 0 and upper
    // 2 would take phones 0 and 1. The take repeats those sounds, all fine, so the drill passes.
    for (std::size_t i = syllable->lower; i < syllable->upper; ++i)
        take.push_back(phone(game.lastPhones()[i].phoneClass.c_str()));
    EXPECT_TRUE(game.recordDrillAttempt(take));
    EXPECT_EQ(game.drillResult(), take);
    EXPECT_TRUE(game.drillPassed());
}

TEST(RoadGame, TheViewsReadEveryPhaseAndGateModeOfTheRun)
{
    // The views' enums follow the run's by position: one out of step shows the wrong panel.
    RoadGame game(twoWords());
    // Equal counts rule out an extra or absent key; the loop then compares the names one by one.
    EXPECT_EQ(QMetaEnum::fromType<RoadGame::Phase>().keyCount(), int(enumCases<RoadPhase>().size()));
    for (const RoadPhase phase : enumCases<RoadPhase>()) {
        game.setPhase(phase);
        // Read through the property system, as the views do, and not through the C++ getter.
        EXPECT_EQ(runName(game.property("phase").value<RoadGame::Phase>()), rawValue(phase));
    }
    EXPECT_EQ(QMetaEnum::fromType<RoadGame::GateMode>().keyCount(), int(enumCases<RoadGateMode>().size()));
    for (const RoadGateMode mode : enumCases<RoadGateMode>()) {
        RoadGame::Level level = twoWords();
        level.modes = {mode};
        // Modes belong to the level given at construction, so each mode needs a game of its own.
        RoadGame moded(level);
        moded.setCards({RoadGame::GateCard{Article::das, {}, {}, {}, {}, false}, RoadGame::GateCard{}});
        EXPECT_EQ(runName(moded.property("currentMode").value<RoadGame::GateMode>()), rawValue(mode));
    }
}
