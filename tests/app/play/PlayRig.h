#pragma once
// A Play environment over the built-in German content, or content and a learning language a test
// gives, in virtual time: the learner's stores in the test's folder, no package (words are spoken
// by the system voice of a fake backend), sentence clips a test makes available, and a fixed seed
// for every run's draws.
#include <chrono>
#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QLocale>
#include <QTest>
#include <QTimeZone>

#include "app/foundation/content/ContentStore.h"
#include "app/foundation/time/AppTime.h"
#include "app/play/GamePlayModel.h"
#include "app/play/PlayEnvironment.h"
#include "tests/support/FakeDevices.h"
#include "tests/support/FakeSentenceClips.h"
#include "tests/support/FakeVoiceBackend.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "tests/app/words/WordsEnvironmentRig.h"

namespace quendal::testing {

struct PlayRig {
    // Writes the vocabulary and content files a rig reads in place of the built-in ones, into the
    // folder it is given, and the settings they are read with, before the stores are made.
    using Resources = std::function<void(const QString &folder, AppSettings &settings)>;

    // `learning`: the language the games' texts are in; `resources`: the rig's own content.
    explicit PlayRig(LearnLanguage learning = LearnLanguage::de, const Resources &resources = {})
        : learningLanguage(learning), ownResources(redirect(env, resources))
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        env.time().setTimeZone(QTimeZone::utc());
        AppTime::install(env.sharedTime());
        backend->setVoices({{"anna", "de-DE", "Anna", VoiceQuality::standard}});
        loaded = QTest::qWaitFor([&] { return !words.vocabulary->isLoading(); }, 10000) &&
                 words.vocabulary->hasVocabulary();
        environment = environmentOver(*content);
    }
    // The rig's environment with another learning language's content.
    std::unique_ptr<PlayEnvironment> environmentOver(ContentStore &over)
    {
        return std::make_unique<PlayEnvironment>(PlayEnvironment::Services{
            *words.vocabulary, over, *words.learning, *words.package.models, nullptr, *words.package.readiness, clips.clips(),
            catalog, words.speech, haptics, LearnerSettings(env.settings(), learningLanguage), env.settings(), env.sharedTime(), env.sharedTime(),
            [this] { return ++seed; }});
    }
    ~PlayRig()
    {
        environment.reset();
        AppTime::install(nullptr);
        QLocale::setDefault(QLocale::c());
    }

    // A play screen's model of `game` at `level`, started.
    std::unique_ptr<GamePlayModel> startGame(const QString &game, const QString &level = QStringLiteral("A1"))
    {
        auto model = std::make_unique<GamePlayModel>();
        model->setEnvironment(environment.get());
        model->setGameRaw(game);
        model->setLevelRaw(level);
        model->start();
        return model;
    }

    static bool redirect(TempAppEnvironment &env, const Resources &resources)
    {
        if (!resources)
            return false;
        resources(env.redirectResources(), env.settings());
        return true;
    }

    void advance(std::chrono::milliseconds by) { env.time().advance(by); }
    // Answers handed over through the event loop arrive.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QStringList spoken() const { return backend->spokenTexts(); }
    // Every voice that speaks stops on its own, and its report arrives.
    void voicesEnd()
    {
        backend->finishAll();
        settle();
    }
    // The reveal of the question just answered is heard to its end: its pause, the voice, its
    // polls and the word voice's tail.
    void revealHeard()
    {
        advance(std::chrono::milliseconds(400));
        voicesEnd();
        advance(std::chrono::milliseconds(400));
        settle();
    }

    TempAppEnvironment env;
    LearnLanguage learningLanguage;
    bool ownResources;
    std::shared_ptr<FakeVoiceBackend> backend = std::make_shared<FakeVoiceBackend>();
    std::shared_ptr<VoiceCatalog> catalog = std::make_shared<VoiceCatalog>(env.settings(), backend);
    FakeClips clips;
    FakeHaptics haptics;
    WordsEnvironmentRig words{env};
    std::unique_ptr<ContentStore> content = std::make_unique<ContentStore>(LearnLanguage::de);
    std::uint64_t seed = 100;
    bool loaded = false;
    std::unique_ptr<PlayEnvironment> environment;
};

} // namespace quendal::testing
