// The journey's legs in a practice race: from the Play tab into a race, and one station
// answered by taps or by the learner's voice.
#include "tests/journey/Journey.h"

#include <QQuickItem>

#include "app/foundation/settings/AppSettings.h"
#include "app/speech/turn/LessonMic.h"
#include "app/race/screens/RaceViewModel.h"
#include "app/speech/SpeakCheck.h"

namespace quendal::testing {

namespace {

bool taskOpen(const RaceViewModel &race)
{
    return race.game() && race.game()->engine().phase() == RaceEngine::Phase::task();
}
} // namespace

RaceViewModel *Journey::startPracticeRaceFromPlayTab(int stations, const QString &mode)
{
    openTab(QStringLiteral("play"));
    // Counts and modes the pickers offer are chosen there; a shorter race keeps the journey short.
    env.settings().setValue(QStringLiteral("raceStations"), stations);
    env.settings().setValue(QStringLiteral("raceMode"), mode);
    scrollTo(QStringLiteral("play.solo"));
    tap(QStringLiteral("play.solo"));
    EXPECT_NE(shown(QStringLiteral("race.setup")), nullptr);
    QQuickItem *start = shown(QStringLiteral("race.start"));
    EXPECT_TRUE(start && waitUntil([&] { return start->isEnabled(); }, 30000)) << "the package never became ready";
    snap(QStringLiteral("race-setup"));
    tap(QStringLiteral("race.start"));
    EXPECT_EQ(shown(QStringLiteral("race.noContent"), 1000), nullptr) << "no race could be built";
    auto *race = modelOf<RaceViewModel>(QStringLiteral("race.view"));
    EXPECT_NE(race, nullptr) << "no race screen";
    if (!race)
        return nullptr;
    EXPECT_TRUE(waitUntil([&] { return taskOpen(*race); }, 30000)) << "the first station never opened";
    seen << QStringLiteral("race of %1 stations").arg(race->stationCount());
    return race;
}

void Journey::driveARaceStation(RaceViewModel &race, bool wrongFirst)
{
    ASSERT_TRUE(waitUntil([&] { return taskOpen(race); }, 30000)) << "the station never opened";
    const RaceStation station = *race.game()->currentStation();
    seen << QStringLiteral("race station %1 (%2): %3")
                .arg(station.number)
                .arg(QString::fromLatin1(rawValue(station.kind).data()), QString::fromStdString(station.prompt));
    const auto decided = [&] { return race.game() && !taskOpen(race); };
    if (station.kind == RaceStationKind::speak) {
        ASSERT_NE(race.mic(), nullptr);
        SpeakCheck &check = race.mic()->check();
        // Hands-free listening starts by itself after the prompt; otherwise the learner taps the key.
        if (!waitUntil([&] { return check.state() == SpeakCheckState::listening; }, 8000))
            race.dock()->listen();
        speak(check, QString::fromStdString(station.prompt), Take::right);
        fallSilent();
        // A take the model flags is asked for once more; the learner then gives up the station.
        if (!waitUntil(decided, 8000))
            race.skip();
        ASSERT_TRUE(waitUntil(decided, 10000)) << "no verdict for " << station.prompt;
        return;
    }
    // The row of an article or right-or-wrong station is tapped by its texts (its buttons carry
    // no names), any other option by its name.
    const auto tapOption = [&](int index) {
        if (station.kind == RaceStationKind::article || station.kind == RaceStationKind::trueFalse)
            tapButton(QString::fromStdString(station.options.at(static_cast<std::size_t>(index))));
        else
            tap(QStringLiteral("race.answer.%1").arg(index));
    };
    if (wrongFirst) {
        const int wrong = (station.answer + 1) % int(station.options.size());
        tapOption(wrong);
        EXPECT_EQ(text(race.card().status), "Attempt 2 of 2");
    }
    tapOption(station.answer);
    ASSERT_TRUE(waitUntil(decided, 10000)) << "no verdict for " << station.prompt;
}

} // namespace quendal::testing
