// The race screens drawn offscreen in both appearances: a practice race of every kind of
// station played by taps and a spoken answer (each station open, a wrong tap, a solution, the
// short stop), the finish panel, the results, and the practice setup with its note.
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include "app/race/screens/RaceSetupModel.h"
#include "tests/app/race/screens/RaceScreenRig.h"
#include "tests/support/OffscreenView.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class RaceScreens : public ::testing::Test, protected RaceScreenRig {
protected:
    void SetUp() override { ASSERT_TRUE(loaded); }

    bool shows(const QString &name) const { return screen.shows(name); }
    void tap(const QString &name) { screen.tap(name); }
    // An option of the station tapped: the row of an article or right-or-wrong station by its
    // text (its buttons carry no names), any other by its "race.answer.<index>".
    void tapOption(const RaceStation &station, int index)
    {
        if (station.kind == RaceStationKind::article || station.kind == RaceStationKind::trueFalse)
            screen.tapButton(QString::fromStdString(station.options.at(static_cast<std::size_t>(index))));
        else
            screen.tap(QStringLiteral("race.answer.%1").arg(index));
    }
    void expectReadable(const QString &name)
    {
        const auto [light, dark] = screen.grabBoth(name);
        EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 50) << name.toStdString();
    }
    RaceViewModel *showRace(const RaceDefinition &definition)
    {
        QQuickItem *view = screen.show("RaceView", {{"env", QVariant::fromValue(raceEnv.get())}});
        auto *race = view ? view->property("model").value<RaceViewModel *>() : nullptr;
        if (race) {
            race->open(raceEnv.get(), definition);
            race->appear();
        }
        return race;
    }

    OffscreenView screen{"race"};
};

} // namespace

TEST_F(RaceScreens, EveryKindOfStationThenTheFinishAndTheResults)
{
    RaceViewModel *race = showRace(everyKindRace());
    ASSERT_TRUE(race);
    ASSERT_TRUE(until([&] { return race->countdownText() == "2"; }, 10));
    EXPECT_TRUE(shows("race.countdown"));
    expectReadable("countdown");

    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(untilTask(*race));
        const RaceStation station = *race->game()->currentStation();
        const QString kind = QString::fromLatin1(rawValue(station.kind).data());
        SCOPED_TRACE(kind.toStdString());
        EXPECT_TRUE(shows("race.card.title"));
        expectReadable("station-" + kind);
        if (station.kind == RaceStationKind::speak) {
            EXPECT_TRUE(shows("race.card.prompt"));
            audio->onResult(test::cleanOutcome());
        } else if (station.kind == RaceStationKind::hear) {
            EXPECT_TRUE(shows("race.hear"));
            tapOption(station, station.answer);
        } else if (station.kind == RaceStationKind::article) {
            // The row's options carry no names. The first tap wrong: that option is marked and
            // cannot be tapped again.
            EXPECT_EQ(screen.item(QStringLiteral("race.answer.0")), nullptr);
            const int wrong = (station.answer + 1) % 3;
            tapOption(station, wrong);
            QQuickItem *picked = screen.buttonWithText(QString::fromStdString(station.options[static_cast<std::size_t>(wrong)]));
            ASSERT_NE(picked, nullptr);
            EXPECT_FALSE(picked->isEnabled());
            expectReadable("station-article-wrong");
            advance(1.0);
            tapOption(station, station.answer);
        } else if (station.kind == RaceStationKind::gap) {
            // Twice wrong: the correction, then the short stop.
            tapOption(station, 1);
            advance(1.0);
            tapOption(station, 2);
            ASSERT_TRUE(shows("race.correction"));
            expectReadable("solution-gap-wrong");
            ASSERT_TRUE(until([&] { return shows("race.penalty"); }, 10));
            expectReadable("station-gap-stop");
            continue;
        } else {
            if (station.kind == RaceStationKind::trueFalse) {
                EXPECT_EQ(screen.item(QStringLiteral("race.answer.0")), nullptr) << "the row's options carry no names";
            }
            tapOption(station, station.answer);
        }
        ASSERT_TRUE(shows("race.verdict"));
        if (station.kind == RaceStationKind::meaning)
            expectReadable("solution-meaning");
    }
    ASSERT_TRUE(until([&] { return shows("race.finish"); }, 30));
    expectReadable("finish");
    // The rivals finish; once the poll is open the own vote, then the results.
    ASSERT_TRUE(until([&] { return race->game()->pollOpen() || race->game()->showResult(); }, 200));
    if (race->game()->pollOpen() && shows("race.vote.no")) {
        expectReadable("finish-vote");
        tap("race.vote.no");
    }
    ASSERT_TRUE(until([&] { return shows("race.showResult") || race->game()->showResult() ||
                                   race->finish().decision == "no"; }, 60));
    if (!race->game()->showResult())
        race->showResults();
    ASSERT_TRUE(until([&] { return shows("race.result"); }, 5));
    EXPECT_TRUE(shows("race.again"));
    EXPECT_TRUE(shows("race.result.row.1"));
    expectReadable("results");
}

TEST_F(RaceScreens, ThePracticeSetupAndItsNote)
{
    QQuickItem *view = screen.show("RaceSetupView", {{"env", QVariant::fromValue(raceEnv.get())}});
    ASSERT_TRUE(view);
    auto *setup = view->property("model").value<RaceSetupModel *>();
    ASSERT_TRUE(setup);
    EXPECT_TRUE(shows("race.start"));
    EXPECT_FALSE(screen.item("race.start")->isEnabled()) << "no language package yet";
    expectReadable("setup");
    setup->setStations(3);
    setup->start();
    ASSERT_TRUE(shows("race.noContent"));
    expectReadable("setup-no-content");
    tap("race.noContent.ok");
    EXPECT_FALSE(shows("race.noContent"));
    EXPECT_EQ(setup->stations(), 3);
}
