#pragma once
// What the exercise screens are made with: how they speak (clips and system voices, clock and
// scheduler), the stores the grammar screens read and write, and the dialog's microphone
// session and package. Tests fill it with fakes; from() takes the Learn tab's environment's.
#include <memory>

#include "app/exercises/ExerciseVoice.h"
#include "app/foundation/values/Required.h"
#include "app/speech/turn/LessonMic.h"
#include "app/speech/turn/LessonModels.h"

namespace quendal {

class AppSettings;
class ContentStore;
class LearnEnvironment;
class LearningStore;
class ModelStore;
class VocabularyStore;

struct ExerciseServices {
    ExerciseVoice::Services voice;
    // The grammar round's keys (translations shown, the rule skipped).
    Required<AppSettings> settings;
    // The grammar round and list read these; they must outlive the screen.
    ContentStore *content = nullptr;
    LearningStore *learning = nullptr;
    // The learner's native language for the grammar translations; none: no translations.
    VocabularyStore *vocabulary = nullptr;
    // The dialog's own microphone session is made from these.
    LessonMic::Services mic;
    LessonModels models;
    // The package store the microphone dock reads for its status; may be null.
    ModelStore *modelStore = nullptr;

    // Texts of the learning language run right to left (Persian): the content store's language,
    // else the vocabulary's; left to right without either.
    bool learningRightToLeft() const;

    // The environment's stores, package and voices.
    static ExerciseServices from(const LearnEnvironment &env);
};

} // namespace quendal
