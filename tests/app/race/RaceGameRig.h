/*
 * Wires a real RaceGame to recording fakes, so a test acts through the game's methods and then
 * reads plain lists and maps. make() builds the services and the game and hooks its signals to
 * those lists; start() and the later calls come from the test. The clock and the scheduler are the
 * same virtual time, so timed steps happen just when advance() moves it. Spoken answers come back
 * only when the test calls the stored onResult.
 */
#pragma once
// A race round on fakes: a scene that records what it is asked and drives every car in 2 s,
// audio that records what it plays and hands the spoken answers to the test, virtual time, and
// an app environment of its own (settings, log).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFuture>

#include "app/foundation/errors/ErrorCenter.h"
#include "app/race/session/RaceGame.h"
#include "support/RaceTestPlayers.h"
#include "support/TempAppEnvironment.h"
#include "support/VirtualSeconds.h"

namespace quendal::test {

// move() records the target at once and returns the driving time, so positions tells where a car
// is heading even while the round still waits for it to arrive.
class FakeRaceScene final : public RaceSceneTarget {
public:
    static constexpr double kDrive = 2.0;

    void setRacers(const std::vector<RaceRacerMeta> &racers, const std::vector<std::int64_t> &stations) override
    {
        this->racers = racers;
        stationNumbers = stations;
        positions.clear();
    }
    void place(const std::string &id, std::optional<int> progress) override { positions[id] = progress.value_or(0); }
    double move(const std::string &id, int station) override
    {
        positions[id] = station;
        return kDrive;
    }
    void setMarks(const std::string &id, int mistakes) override { marks[id] = mistakes; }
    void cross(const std::string &id) override { crosses.push_back(id); }
    void emoji(const std::string &id, const std::string &e) override { emojis.push_back({id, e}); }
    void confetti() override { ++confettis; }
    void highlight(std::optional<int> station) override { highlighted = station; }
    void showOverview(double seconds) override { overviews.push_back(seconds); }
    void setAbsent(const std::string &id, bool absent) override { this->absent[id] = absent; }

    std::vector<RaceRacerMeta> racers;
    std::vector<std::int64_t> stationNumbers;
    std::map<std::string, int> positions;
    std::map<std::string, int> marks;
    std::vector<std::string> crosses;
    std::vector<std::pair<std::string, std::string>> emojis;
    int confettis = 0;
    std::optional<int> highlighted;
    std::vector<double> overviews;
    std::map<std::string, bool> absent;
};

class FakeRaceAudio final : public RaceAudio {
public:
    void playEffect(const std::vector<float> &samples) override { effectSizes.push_back(samples.size()); }
    void playWord(const QString &word) override { words.push_back(word); }
    // Shares the words list with playWord() and calls done before returning, so the word takes no
    // time and the game must cope with being called back inside its own call.
    void playWordAndWait(const QString &text, const std::optional<QString> &, std::shared_ptr<LessonTask>,
                         Done done) override
    {
        words.push_back(text);
        done();
    }
    void speak(const QString &text) override
    {
        spoken.push_back(text);
        // Speaking stays false unless speakerNeverEnds is set. Once true, only a later speak()
        // with the flag off clears it in this class; stopAll() just counts.
        speaking = speakerNeverEnds;
    }
    bool isSpeaking() const override { return speaking; }
    QFuture<SentencePlayOutcome> playSentence(const std::optional<QString> &key, const QString &) override
    {
        // A missing key is recorded as an empty string. The future is already finished, so
        // sentenceOutcome must be set before the call.
        sentences.push_back(key.value_or(QString()));
        return QtFuture::makeReadyFuture(sentenceOutcome);
    }
    std::optional<QString> ipa(const QString &) const override { return std::nullopt; }
    void warmMic() override { ++warms; }
    void resetMic() override { ++resets; }
    void stopListening() override { ++listenStops; }
    void sayThenListen(const QString &prompt, const std::optional<QString> &, const QString &word,
                       std::optional<Article> article, OnResult onResult) override
    {
        prompts.push_back(prompt);
        listenWords.push_back(word);
        articles.push_back(article);
        // Kept for the test to call; a second prompt replaces the callback of the first.
        this->onResult = std::move(onResult);
    }
    SpeakCheckState checkState() const override { return state; }
    void stopAll() override { ++stops; }

    std::vector<std::size_t> effectSizes;
    std::vector<QString> words;
    std::vector<QString> spoken;
    std::vector<QString> sentences;
    std::vector<QString> prompts;
    std::vector<QString> listenWords;
    std::vector<std::optional<Article>> articles;
    OnResult onResult;
    SentencePlayOutcome sentenceOutcome = SentencePlayOutcome::played();
    SpeakCheckState state = SpeakCheckState::idle;
    bool speaking = false;
    bool speakerNeverEnds = false;
    int warms = 0, resets = 0, listenStops = 0, stops = 0;
};

// Builds a station with three options of which index 1 is right by default, so pick(1) solves it
// and 0 or 2 fail. Speaking stations get no options, and their answer is 0 whatever is passed.
inline RaceStation station(int number, RaceStationKind kind, std::string prompt = "Hund", int answer = 1)
{
    RaceStation s;
    s.number = number;
    s.kind = kind;
    s.word = "Hund";
    s.prompt = std::move(prompt);
    if (kind != RaceStationKind::speak)
        s.options = {"a", "b", "c"};
    s.answer = kind == RaceStationKind::speak ? 0 : answer;
    s.resolution = "der Hund";
    s.level = "A1";
    return s;
}

inline RaceDefinition raceOf(std::vector<RaceStation> stations, std::string id = "RACE-1")
{
    RaceDefinition d;
    d.id = std::move(id);
    d.level = "A1";
    d.mode = RaceMode::mixed;
    d.stations = std::move(stations);
    return d;
}

inline RaceDefinition articleRace(int count)
{
    std::vector<RaceStation> stations;
    for (int i = 1; i <= count; ++i)
        stations.push_back(station(i, RaceStationKind::article));
    return raceOf(std::move(stations));
}

// A round's services on the given time, fakes and error centre.
inline RaceGame::Services raceServices(std::shared_ptr<VirtualTime> time, std::shared_ptr<RaceSceneTarget> scene,
                                       std::shared_ptr<RaceAudio> audio, AppSettings &settings, ErrorCenter &errors,
                                       std::uint64_t seed = 1)
{
    // One object serves as clock and scheduler, so the time read and the timers due can't drift
    // apart. The error centre is stored by address and must outlive the services and the game
    // using them.
    RaceGame::Services s{
        .clock = time, .scheduler = time, .scene = std::move(scene), .audio = std::move(audio), .settings = settings};
    s.random = SeededGenerator(seed);
    s.languageSuffix = "";
    s.errors = &errors;
    return s;
}

// The game is declared last and so destroyed first, while the lists its signals write to and the
// services it uses still exist. The signal handlers hold this, so the rig must stay in place after
// make().
struct RaceGameRig {
    testing::TempAppEnvironment env;
    VirtualSeconds time;
    std::shared_ptr<FakeRaceScene> scene = std::make_shared<FakeRaceScene>();
    std::shared_ptr<FakeRaceAudio> audio = std::make_shared<FakeRaceAudio>();
    ErrorCenter errors;
    std::vector<RaceMessage> sent;
    std::vector<RaceSoundEffect> effects;
    std::vector<bool> haptics;
    std::unique_ptr<RaceGame> game;

    RaceGame::Services services(std::uint64_t seed = 1) { return raceServices(time.time, scene, audio, env.settings(), errors, seed); }

    RaceGame &make(RaceDefinition definition, std::optional<RaceOnline> online = std::nullopt, std::uint64_t seed = 1)
    {
        // A second make() destroys the previous game, so references to it dangle, and the recorded
        // lists keep their entries.
        game = std::make_unique<RaceGame>(std::move(definition), std::move(online), services(seed));
        QObject::connect(game.get(), &RaceGame::send, [this](const RaceMessage &m) { sent.push_back(m); });
        QObject::connect(game.get(), &RaceGame::effectPlayed, [this](RaceSoundEffect e) { effects.push_back(e); });
        QObject::connect(game.get(), &RaceGame::haptic, [this](bool ok) { haptics.push_back(ok); });
        return *game;
    }

    // Virtual time in steps of 50 ms, delivering queued results (sentence outcomes) on the way.
    void advance(double seconds)
    {
        // Rounding matters: 0.15 / 0.05 is 2.9999999999999996 in doubles and would be cut to 2
        // steps instead of 3.
        const int steps = static_cast<int>(std::llround(seconds / 0.05));
        for (int i = 0; i < steps; ++i) {
            // Results already queued are delivered before time moves, so timers they start count
            // from the right moment; the pass after the loop picks up what the last step queued.
            QCoreApplication::processEvents();
            time.advance(0.05);
        }
        QCoreApplication::processEvents();
    }

    // Runs until the own car stands at a task (at most `limit` seconds).
    bool untilTask(double limit = 30)
    {
        for (double t = 0; t < limit; t += 0.05) {
            if (game->engine().phase() == RaceEngine::Phase::task())
                return true;
            advance(0.05);
        }
        return game->engine().phase() == RaceEngine::Phase::task();
    }

    std::vector<std::string> sentTypes() const
    {
        std::vector<std::string> types;
        for (const auto &m : sent)
            types.push_back(m.t);
        return types;
    }

    bool logged(const QString &text) const
    {
        for (const QString &line : env.logLines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }
};

// An outcome with default values counts as a right answer; incomplete alone makes it wrong.
inline SpeakOutcome cleanOutcome() { return SpeakOutcome{}; }
inline SpeakOutcome incompleteOutcome()
{
    SpeakOutcome o;
    o.incomplete = true;
    return o;
}

} // namespace quendal::test
