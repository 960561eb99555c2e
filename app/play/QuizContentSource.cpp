/*
 * Collects a level's words, grammar topics and topic titles into one value, with texts converted
 * to UTF-8 standard strings.
 */
#include "app/play/QuizContentSource.h"

#include <QCoreApplication>

#include "app/foundation/content/ContentStore.h"
#include "app/foundation/content/VocabularyStore.h"
#include "core/vocabulary/NativeLanguage.h"
#include "core/vocabulary/Vocabulary.h"

namespace quendal {

QuizContent quizContent(CEFRLevel level, const VocabularyStore &vocabulary, ContentStore &content)
{
    QuizContent quiz;
    const Vocabulary *words = vocabulary.vocabulary();
    const bool german = VocabularyStore::germanTitles();
    for (VocabEntry &entry : vocabulary.entries(level)) {
        const QString word = QString::fromStdString(entry.word);
        QuizWord quizWord;
        // A word without a meaning stays in the quiz, with that field left at its default.
        if (const std::optional<QString> meaning = vocabulary.meaning(word))
            quizWord.meaning = meaning->toStdString();
        quizWord.shown = vocabulary.withArticle(word).toStdString();
        // Each title is looked up until it is found once: ten words of one topic add one title.
        if (entry.topic && words && !quiz.topicTitles.contains(*entry.topic))
            if (const Topic *topic = words->topic(*entry.topic))
                quiz.topicTitles.emplace(*entry.topic, german ? topic->titleDE : topic->titleEN);
        // The entry is moved away here, so whatever reads it must come before.
        quizWord.entry = std::move(entry);
        quiz.words.push_back(std::move(quizWord));
    }
    // An index entry whose topic the store does not return is left out.
    for (const GrammarIndexEntry &entry : content.grammarEntries(level))
        if (const GrammarTopic *topic = content.topic(entry.id))
            quiz.topics.push_back(topic);
    // Captures nothing, so it stays usable after this function returns.
    quiz.localize = [](std::string_view key) {
        return QCoreApplication::translate("GameQuestions", std::string(key).c_str()).toStdString();
    };
    quiz.rightToLeft = NativeLanguage::isRightToLeft(vocabulary.languageCode().toStdString());
    return quiz;
}

} // namespace quendal
