#pragma once
// What every lesson step is made with, and the small lookups the steps share: the order the
// words are asked in, the IPA handed to the word voice, and a word's meaning.
#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/values/Required.h"
#include "app/speech/turn/LessonMic.h"
#include "app/speech/turn/LessonMicDockModel.h"
#include "app/speech/turn/LessonModels.h"

namespace quendal {

class SoundRowModel;
class SyllableSource;

struct LessonStepServices {
    // The step's own microphone session is made from these.
    LessonMic::Services mic;
    // Must outlive the step.
    Required<VocabularyStore> vocabulary;
    LessonModels models;
    // The word bank's IPA of a word; empty: none known.
    std::function<std::optional<QString>(const QString &)> ipa;
    // Puts the words in the order they are asked; empty: uniformly at random.
    std::function<void(QStringList &)> shuffle;
    // The written syllables of the sound rows; none: letters per sound.
    SyllableSource *syllables = nullptr;
};

namespace LessonStep {

// A copy of `words` in the order the services give.
QStringList ordered(const LessonStepServices &services, QStringList words);
std::optional<QString> ipa(const LessonStepServices &services, const QString &word);
// "der", "die", "das"; empty for none.
QString articleName(std::optional<Article> article);
// The scheduler of the step's waits: the session's.
std::shared_ptr<Scheduler> scheduler(const LessonStepServices &services);
// The word's vocabulary entry; null when the vocabulary (loaded) has none.
const VocabEntry *entry(const VocabularyStore &vocabulary, const QString &word);
// The step's microphone dock on its session and package; the key listens for `target`.
LessonMicDockModel *makeDock(const LessonStepServices &services, LessonMic &mic, LessonMicDockModel::TargetOf target,
                             LessonMic::OnResult onResult, QObject *parent);
// The step's row of the judged sounds of a take: large, without taps.
SoundRowModel *makeSoundRow(const LessonStepServices &services, QObject *parent);
// Shows the sounds of `outcome` for `word`; none: an empty row.
void showSounds(SoundRowModel &row, const std::optional<SpeakOutcome> &outcome, const QString &word);

} // namespace LessonStep
} // namespace quendal
