#pragma once
// The Play tab over the Play rig (the built-in German content in virtual time, the learner's
// stores in the test's folder, no package) with the race screens' environment it hands on, a
// device region of the test's choice, and an error centre of the test's own.
#include <memory>

#include "app/foundation/errors/ErrorCenter.h"
#include "app/package/ModelStore.h"
#include "app/race/screens/RaceEnvironment.h"
#include "tests/app/play/PlayRig.h"
#include "tests/app/race/FakeDeviceRegion.h"

namespace quendal::testing {

struct PlayTabRig : PlayRig {
    PlayTabRig()
    {
        RaceEnvironment::Devices devices;
        devices.clock = env.sharedTime();
        devices.scheduler = env.sharedTime();
        raceEnv = std::make_unique<RaceEnvironment>(
            RaceEnvironment::Services{*words.vocabulary, *content, *words.package.models, *words.package.readiness,
                                      words.devices, words.speech, words.launch,
                                      {nullptr, nullptr, words.package.models.get()},
                                      clips.clips(), nullptr, LearnerSettings(env.settings(), LearnLanguage::de), env.settings()},
            devices);
        environment->setRace(raceEnv.get());
    }
    ~PlayTabRig()
    {
        environment->setRace(nullptr);
        raceEnv.reset();
    }

    void packageReady(bool ready)
    {
        words.package.models->setState(ready ? ModelStoreState::ready() : ModelStoreState::downloading(3, 9));
    }

    ErrorCenter errors;
    FakeDeviceRegion region{QStringLiteral("DE")};
    std::unique_ptr<RaceEnvironment> raceEnv;
};

} // namespace quendal::testing
