/*
 * Small helpers the lesson steps share: they look up word data through the step's services and
 * build the dock and sound row a step shows. Optional services are handled here, so a step need
 * not test them itself. The two make functions return objects owned by the parent they are given;
 * with a null parent the caller owns them.
 */
#include "app/lessons/LessonStep.h"

#include <algorithm>
#include <random>

#include "app/package/IdleTimeout.h"
#include "app/speech/views/SoundRowModel.h"

namespace quendal::LessonStep {

QStringList ordered(const LessonStepServices &services, QStringList words)
{
    // A given shuffle reorders the by-value copy in place, so the caller's list stays as it was.
    if (services.shuffle) {
        services.shuffle(words);
    } else {
        std::random_device device;
        std::mt19937 engine(device());
        std::shuffle(words.begin(), words.end(), engine);
    }
    return words;
}

std::optional<QString> ipa(const LessonStepServices &services, const QString &word)
{
    return services.ipa ? services.ipa(word) : std::nullopt;
}

QString articleName(std::optional<Article> article)
{
    if (!article)
        return {};
    const std::string_view name = rawValue(*article);
    // The length is passed because a string_view need not end in a null character.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

std::shared_ptr<Scheduler> scheduler(const LessonStepServices &services)
{
    return schedulerOrDefault(services.mic.check.scheduler);
}

const VocabEntry *entry(const VocabularyStore &vocabulary, const QString &word)
{
    // Null covers two cases, no vocabulary loaded and a word it lacks, so callers cannot tell them
    // apart.
    const Vocabulary *words = vocabulary.vocabulary();
    return words ? words->entry(word.toStdString()) : nullptr;
}

LessonMicDockModel *makeDock(const LessonStepServices &services, LessonMic &mic, LessonMicDockModel::TargetOf target,
                             LessonMic::OnResult onResult, QObject *parent)
{
    auto *dock = new LessonMicDockModel(parent);
    dock->setMic(&mic);
    dock->setModels(services.models);
    dock->setTarget(std::move(target), std::move(onResult));
    return dock;
}

SoundRowModel *makeSoundRow(const LessonStepServices &services, QObject *parent)
{
    auto *row = new SoundRowModel(parent);
    row->setLarge(true);
    row->setSyllableSource(services.syllables);
    row->setLanguage(services.vocabulary->language().rawValue().toStdString());
    return row;
}

void showSounds(SoundRowModel &row, const std::optional<SpeakOutcome> &outcome, const QString &word)
{
    // Word, starts and phones are replaced together, so nothing of an earlier take remains beside
    // the new one.
    row.setWord(outcome ? word : QString());
    row.setWordStarts(outcome ? outcome->wordStarts : std::vector<std::size_t>{});
    row.setPhones(outcome ? outcome->phones : PhoneResults{});
}

} // namespace quendal::LessonStep
