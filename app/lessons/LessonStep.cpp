#include "app/lessons/LessonStep.h"

#include <algorithm>
#include <random>

namespace quendal::LessonStep {

QStringList ordered(const LessonStepServices &services, QStringList words)
{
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

const VocabEntry *entry(const VocabularyStore &vocabulary, const QString &word)
{
    const Vocabulary *words = vocabulary.vocabulary();
    return words ? words->entry(word.toStdString()) : nullptr;
}

} // namespace quendal::LessonStep
