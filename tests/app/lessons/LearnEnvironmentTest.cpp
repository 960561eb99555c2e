// The Learn environment as the tab receives it: made only with every service, it hands the home,
// the lessons and the exercises the stores and package it was made with; a screen made without it
// is refused when it is made, not when a learner reaches a step that needed it.
#include <type_traits>

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>

#include "app/exercises/ExerciseServices.h"
#include "app/exercises/GrammarListModel.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/learn/WayViewModel.h"
#include "app/lessons/LearnEnvironment.h"
#include "app/lessons/LessonFlowServices.h"
#include "app/lessons/UnitRunnerModel.h"
#include "support/OffscreenView.h"
#include "tests/app/lessons/FlowRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Every service is a reference: an environment with one left out does not compile.
static_assert(!std::is_default_constructible_v<LearnEnvironment::Services>);
static_assert(!std::is_constructible_v<LearnEnvironment>);
// So is what the lessons are handed: without the learning and content stores.
template <class S> concept FlowWithStores = requires(LearnCardsModel::Services cards, LearningStore &learning,
                                                     ContentStore &content, AppSettings &settings) {
    S{.cards = cards, .learning = learning, .content = content, .settings = settings};
};
template <class S> concept FlowWithoutStores = requires(LearnCardsModel::Services cards) { S{.cards = cards}; };
static_assert(FlowWithStores<LessonFlowServices>);
static_assert(!FlowWithoutStores<LessonFlowServices>);

TEST(LearnEnvironment, HandsTheLessonsAndExercisesTheServicesItWasMadeWith)
{
    FlowRig rig;
    LearnEnvironment &environment = rig.environment();
    const LearnEnvironmentRig &made = *rig.learn;

    const LessonFlowServices lessons = LessonFlowServices::from(environment);
    EXPECT_EQ(lessons.learning.get(), rig.learning.get());
    EXPECT_EQ(lessons.content.get(), rig.content.get());
    EXPECT_EQ(lessons.settings.get(), &rig.env.settings());
    EXPECT_EQ(lessons.package, made.ownPackage->models.get());
    EXPECT_EQ(lessons.cards.sentences, made.sentences.get());
    EXPECT_EQ(lessons.steps().vocabulary.get(), rig.vocabulary.get());
    EXPECT_EQ(lessons.steps().models.store, made.ownPackage->models.get());
    EXPECT_EQ(lessons.steps().syllables, &made.syllables);
    EXPECT_EQ(lessons.steps().mic.voice.voices.get(), environment.services().devices.voices().get());
    EXPECT_EQ(lessons.steps().mic.speech.get(), &made.speech);
    // A package without speech models still answers the steps: it checks nothing.
    ASSERT_NE(lessons.steps().models.speech, nullptr);
    EXPECT_EQ(lessons.steps().models.speech->model(), nullptr);
    EXPECT_EQ(&lessons.time(), &rig.env.time());
    EXPECT_TRUE(lessons.makeRoad == nullptr) << "the rig's environment has no road: the flow makes the stub";

    const ExerciseServices exercises = ExerciseServices::from(environment);
    EXPECT_EQ(exercises.content, rig.content.get());
    EXPECT_EQ(exercises.settings.get(), &rig.env.settings());
    EXPECT_EQ(exercises.learning, rig.learning.get());
    EXPECT_EQ(exercises.vocabulary, rig.vocabulary.get());
    EXPECT_EQ(exercises.modelStore, made.ownPackage->models.get());
    EXPECT_EQ(exercises.voice.voices.get(), environment.services().devices.voices().get());
    EXPECT_EQ(exercises.mic.voice.voices.get(), exercises.voice.voices.get());
    EXPECT_EQ(exercises.mic.speech.get(), &made.speech);
    EXPECT_EQ(exercises.voice.speech.get(), &made.speech);
    EXPECT_TRUE(exercises.voice.clips.play != nullptr);
}

TEST(LearnEnvironment, ModelsOpenOverTheEnvironmentTheyAreGivenAndOverNothingWithoutOne)
{
    FlowRig rig(FlowRig::Course::builtIn);
    QObject *environment = &rig.environment();

    UnitRunnerModel runner;
    runner.setProperty("unitId", "a1-u1");
    runner.open();
    EXPECT_FALSE(runner.found());
    runner.setProperty("env", QVariant::fromValue(environment));
    runner.open();
    EXPECT_TRUE(runner.found());
    EXPECT_EQ(runner.blockCount(), 5);

    GrammarListModel grammar;
    grammar.open();
    EXPECT_EQ(grammar.topics()->rowCount(), 0);
    grammar.setProperty("env", QVariant::fromValue(environment));
    grammar.open();
    EXPECT_GT(grammar.topics()->rowCount(), 0);

    // The home takes the run's launch keys from the environment: a key used by one home is used
    // for the next one the tab makes.
    rig.env.settings().setValue("QuendalSheet", "grammar");
    for (const bool fires : {true, false}) {
        WayViewModel way;
        way.setProperty("env", QVariant::fromValue(environment));
        way.open();
        EXPECT_EQ(way.contentObject(), static_cast<QObject *>(rig.content.get()));
        EXPECT_EQ(way.readiness(), rig.learn->ownPackage->readiness.get());
        EXPECT_EQ(way.applyLaunchHooks(), fires);
    }
    EXPECT_TRUE(rig.learn->launch.learnHooksApplied);
    rig.env.settings().remove("QuendalSheet");
}

TEST(LearnEnvironment, AScreenWithoutItIsRefusedWhenMade)
{
    OffscreenView screen{"lessons"};
    // The exercise blocks are made by the runner alone, which always hands them the environment.
    for (const QByteArray type : {"WayTabView", "LessonFlowView", "UnitRunnerView", "ReviewBlockView",
                                  "ReviewStandaloneView", "GrammarListView", "GrammarTopicPage"}) {
        SCOPED_TRACE(type.toStdString());
        QQmlComponent component(&screen.engine);
        component.setData("import Quendal\n" + type + " {}\n", QUrl());
        std::unique_ptr<QObject> made(component.create());
        EXPECT_EQ(made, nullptr);
        EXPECT_TRUE(component.errorString().contains("Required property")) << component.errorString().toStdString();
    }
}

} // namespace
