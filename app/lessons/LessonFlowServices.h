#pragma once
// What the lesson screens (lesson flow, review block, unit runner) are made with: the lesson
// steps' services, the learner's stores, the clock that dates what they record, the lesson's
// road and the exercise blocks' screens. Tests fill it with fakes; from() gives the Learn tab's
// environment's.
#include <memory>

#include "app/foundation/values/Required.h"
#include "app/lessons/LearnCardsModel.h"
#include "app/lessons/LessonRoad.h"
#include "app/lessons/UnitRunnerBlocks.h"

namespace quendal {

class AppSettings;
class Clock;
class ContentStore;
class LearnEnvironment;
class LearningStore;
class ModelStore;

struct LessonFlowServices {
    // The steps' microphone, vocabulary and package, and the learn cards' sentences.
    LearnCardsModel::Services cards;
    // The lesson flow's, the review block's and the runner's.
    Required<LearningStore> learning;
    // The runner's.
    Required<ContentStore> content;
    // The start hooks and the runner's place in a unit that was left.
    Required<AppSettings> settings;
    // The language package, checked when a lesson opens while its check is still pending; optional.
    ModelStore *package = nullptr;
    // Dates lessons, reviews and units; empty: the process's clock (AppTime), as the Learn tab reads it.
    std::shared_ptr<const Clock> clock;
    // The drive step's road; empty: the stub that reports no stars.
    LessonRoad::Make makeRoad;
    UnitBlockScreens screens;

    // The environment's stores, package, road and screens.
    static LessonFlowServices from(const LearnEnvironment &env);

    LessonStepServices &steps() { return cards.step; }
    const LessonStepServices &steps() const { return cards.step; }
    const Clock &time() const;
};

} // namespace quendal
