#pragma once
// The road's play screen without a window: its view model over a road environment of fakes in
// virtual time (the road session rig's microphone, voices and model passes; the Words rig's
// package store and readiness; learner stores in the test's folder). Sessions the screen makes
// are counted; the package check the screen waits for is answered by the test.
#include <functional>
#include <memory>
#include <vector>

#include <QCoreApplication>

#include "app/foundation/content/VocabularyStore.h"
#include "app/road/model/RoadCatalog.h"
#include "app/road/session/screens/RoadEnvironment.h"
#include "app/road/session/screens/RoadGameViewModel.h"
#include "app/road/session/screens/RoadSettings.h"
#include "tests/app/road/RoadSessionRig.h"
#include "tests/support/FakeDevices.h"
#include "tests/app/words/WordsEnvironmentRig.h"

namespace quendal::testing {

struct RoadScreenRig {
    // The vocabulary loads on the test's thread: at once, or only when `loadVocabulary` is called
    // if `vocabularyLater`.
    explicit RoadScreenRig(RoadLevel level, RoadGameViewModel::Finish onFinish = {}, bool vocabularyLater = false)
        : road(level), words(road.env, nullptr,
                             {.preferredLanguages = std::nullopt,
                              .background = [this](std::function<void()> job) { vocabularyJobs.push_back(std::move(job)); }})
    {
        if (!vocabularyLater)
            loadVocabulary();
        words.package.models->setState(ModelStoreState::ready());
        RoadEnvironment::Devices devices;
        devices.makeSession = [this](const RoadLevel &made) {
            ++sessionsMade;
            return std::make_unique<RoadSession>(made, road.services());
        };
        devices.scheduler = road.env.sharedTime();
        devices.clock = road.env.sharedTime();
        devices.checkPackage = [this](ModelStore &, std::function<void()> done) { pendingCheck = std::move(done); };
        environment = std::make_unique<RoadEnvironment>(
            RoadEnvironment::Services{road.recordings, *words.package.models, road.wordList, catalog, road.progress,
                                      *words.vocabulary, *words.learning, *words.customRoads, *words.package.readiness,
                                      words.devices, words.speech, roadSettings, haptics, road.env.settings(),
                                      {&road.speech, &road.library, words.package.models.get()}},
            devices);
        model.open(environment.get(), std::move(level), std::move(onFinish));
    }
    ~RoadScreenRig() { model.disappear(); }

    // Runs the vocabulary's file work and hands its results over, until none is left.
    void loadVocabulary()
    {
        while (!vocabularyJobs.empty()) {
            std::vector<std::function<void()>> jobs;
            jobs.swap(vocabularyJobs);
            for (auto &job : jobs)
                job();
            QCoreApplication::sendPostedEvents();
        }
    }

    RoadSession &session() { return *model.session(); }
    RoadGame &game() { return session().game(); }
    RoadPhase phase() { return game().phase(); }
    void advance(double seconds) { road.advance(seconds); }
    // The screen shown and the road driven to its first gate, whose reference has ended.
    void appearAtFirstGate()
    {
        model.appear();
        settle();
        advance(RoadGame::driveDuration);
        road.library.setIsPlaying(false);
        advance(0.015);
        road.finishWork();
    }
    // A held take of "tante" that the scripted model judges all fine.
    void sayTanteRight()
    {
        road.texts.answers.push_back({wordResult("tante", {"t", "a", "n", "t", "ə"}, std::vector(5, PhonemeScoring::Verdict::fine))});
        road.record(0.1);
        model.holdBegan();
        road.say(spokenWord(0.3, 0.4));
        model.holdEnded();
        road.finishWork();
    }

    std::vector<std::function<void()>> vocabularyJobs;
    RoadSessionRig road;
    WordsEnvironmentRig words;
    RoadSettings roadSettings{road.env.settings(), nullptr};
    FakeHaptics haptics;
    RoadCatalog catalog{LearnLanguage::de, RoadCatalog::Setup{road.env.sharedTime(), 7, {}}};
    std::unique_ptr<RoadEnvironment> environment;
    std::function<void()> pendingCheck;
    int sessionsMade = 0;
    RoadGameViewModel model;
};

} // namespace quendal::testing
