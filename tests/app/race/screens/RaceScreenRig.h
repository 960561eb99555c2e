#pragma once
// The race screens over the Play tab's rig (the built-in German content in virtual time, the
// learner's stores in the test's folder, no package), every round on the recording scene and
// sound of the session's tests, so a test drives a practice race by its taps and the spoken
// answers it hands over. The screens' race clients get fake sockets (or real ones, for a race
// server on loopback); the room code's copy and share land in a fake clipboard and opener.
#include <memory>

#include "app/foundation/errors/ErrorCenter.h"
#include "app/race/client/RaceContentSource.h"
#include "app/race/screens/RaceEnvironment.h"
#include "app/race/screens/RaceSettings.h"
#include "app/race/screens/RaceViewModel.h"
#include "tests/app/race/FakeRaceSocket.h"
#include "tests/app/play/PlayRig.h"
#include "tests/app/race/RaceGameRig.h"
#include "tests/support/FakeDevices.h"

namespace quendal::testing {

struct RaceScreenRig : PlayRig {
    // `learning`: the language the races' texts are in.
    explicit RaceScreenRig(LearnLanguage learning = LearnLanguage::de)
    {
        RaceEnvironment::Devices devices;
        devices.clock = env.sharedTime();
        devices.scheduler = env.sharedTime();
        devices.seed = [this] { return ++seed; };
        devices.sockets = [this](QObject *parent) {
            return realSockets ? makeWebRaceSocket(parent) : fakeSockets(parent);
        };
        devices.build = [this](CEFRLevel level, std::int64_t count, RaceMode mode, RaceFocus focus) {
            SeededGenerator random(++seed);
            return contentMissing ? std::nullopt
                                  : buildRace(level, count, mode, focus, *words.vocabulary, *content, random);
        };
        devices.clipboard = clipboard;
        devices.opener = opener;
        devices.makeRound = [this](const RaceDefinition &definition, std::optional<RaceOnline> online) {
            scene = std::make_shared<test::FakeRaceScene>();
            audio = std::make_shared<test::FakeRaceAudio>();
            ++rounds;
            RaceEnvironment::Round round;
            round.game = std::make_unique<RaceGame>(
                definition, std::move(online), test::raceServices(env.sharedTime(), scene, audio, env.settings(), errors, ++seed));
            return round;
        };
        raceEnv = std::make_unique<RaceEnvironment>(
            RaceEnvironment::Services{*words.vocabulary, *content, *words.package.models,
                                      *words.package.readiness, words.devices, words.speech, words.launch,
                                      {nullptr, nullptr, words.package.models.get()}, clips.clips(), nullptr,
                                      LearnerSettings(env.settings(), learning), env.settings()},
            devices);
    }
    ~RaceScreenRig() { raceEnv.reset(); }

    using PlayRig::advance;
    // Virtual time in steps of 50 ms, delivering queued results on the way.
    void advance(double seconds)
    {
        const int steps = int(std::llround(seconds / 0.05));
        for (int i = 0; i < steps; ++i) {
            QCoreApplication::processEvents();
            env.time().advance(std::chrono::milliseconds(50));
        }
        QCoreApplication::processEvents();
    }
    // Runs until `done` holds (at most `limit` seconds of virtual time).
    template <typename Done> bool until(Done done, double limit = 60)
    {
        for (double t = 0; t < limit && !done(); t += 0.05)
            advance(0.05);
        return done();
    }
    // Runs until the own car stands at an open task.
    bool untilTask(RaceViewModel &race, double limit = 60)
    {
        return until([&] { return race.game() && race.game()->engine().phase() == RaceEngine::Phase::task(); }, limit);
    }

    FakeRaceSockets sockets;
    RaceSocketFactory fakeSockets = sockets.factory();
    // The course content cannot fill any race.
    bool contentMissing = false;
    // The clients made from now on speak to a real server.
    bool realSockets = false;
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeUrlOpener> opener = std::make_shared<FakeUrlOpener>();
    ErrorCenter errors;
    std::shared_ptr<test::FakeRaceScene> scene;
    std::shared_ptr<test::FakeRaceAudio> audio;
    int rounds = 0;
    std::unique_ptr<RaceEnvironment> raceEnv;
};

// One station of each kind, numbered from 1, with the texts the card shows.
inline RaceDefinition everyKindRace()
{
    using K = RaceStationKind;
    std::vector<RaceStation> stations;
    const auto add = [&](K kind, std::string prompt, std::vector<std::string> options, int answer) {
        RaceStation s = test::station(int(stations.size()) + 1, kind, std::move(prompt), answer);
        s.options = std::move(options);
        stations.push_back(std::move(s));
        return &stations.back();
    };
    add(K::speak, "die Frau", {}, 0)->word = "Frau";
    add(K::article, "Hund", {"der", "die", "das"}, 0);
    add(K::meaning, "der Hund", {"dog", "cat", "house", "tree"}, 0)->meaning = "a pet";
    RaceStation *gap = add(K::gap, "Ich ___ einen Hund.", {"habe", "hast", "hat"}, 0);
    gap->resolution = "Ich habe einen Hund.";
    gap->correctionBase = "Ich ___ einen Hund.";
    RaceStation *tf = add(K::trueFalse, "Ich habe ein Hund.", {"Right", "Wrong"}, 1);
    tf->resolution = "Ich habe einen Hund.";
    tf->correctionBase = "Ich habe ein Hund.";
    tf->why = "Hund is masculine: einen in the accusative.";
    add(K::hear, "Katze", {"die Katze", "die Tasse", "die Kasse", "die Glatze"}, 0);
    add(K::translate, "the dog", {"der Hund", "die Katze", "das Haus", "der Baum"}, 0);
    add(K::form, "das Haus", {"die Häuser", "die Hause", "die Hausen", "die Häusern"}, 0);
    add(K::compare, "Which sentence fits?",
        {"Ich gehe heute Abend ins Kino.", "Ich gehe heute Abend im Kino.", "Ich gehe heute Abend zum Kinos."}, 0);
    return test::raceOf(std::move(stations), "EVERY-KIND");
}

} // namespace quendal::testing
