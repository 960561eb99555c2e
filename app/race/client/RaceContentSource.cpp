/*
 * Gathers what the race builder needs from the vocabulary and grammar stores and runs the builder
 * on it. Topics are collected at once, while word lookups are handed over as functions that ask
 * the vocabulary store when called, converting between its QString and the builder's std::string.
 */
#include "app/race/client/RaceContentSource.h"

#include <QRandomGenerator>

#include "app/foundation/content/ContentStore.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/race/client/RaceClient.h"
#include "core/race/RaceDefinitionBuilder.h"

namespace quendal {

RaceContent raceContent(CEFRLevel level, const VocabularyStore &vocabulary, ContentStore &content)
{
    RaceContent c;
    c.words = vocabulary.entries(level);
    // Captures the store by reference, as do the two lookups below, so the content must not be
    // used once the store is gone.
    c.displayWord = [&vocabulary](const std::string &word) {
        return vocabulary.displayWord(QString::fromStdString(word)).toStdString();
    };
    c.withArticle = [&vocabulary](const std::string &word) {
        return vocabulary.withArticle(QString::fromStdString(word)).toStdString();
    };
    c.meaning = [&vocabulary](const std::string &word) -> std::optional<std::string> {
        if (const std::optional<QString> meaning = vocabulary.meaning(QString::fromStdString(word)))
            return meaning->toStdString();
        // A word without a meaning stays "none" and does not become an empty string.
        return std::nullopt;
    };
    // An index entry whose topic the store cannot give is skipped, so there may be fewer topics
    // than entries.
    for (const GrammarIndexEntry &entry : content.grammarEntries(level))
        if (const GrammarTopic *topic = content.topic(entry.id))
            c.topics.push_back(*topic);
    c.contentVersion = RaceClient::build().toStdString();
    return c;
}

std::optional<RaceDefinition> buildRace(CEFRLevel level, std::int64_t count, RaceMode mode, RaceFocus focus,
                                        const VocabularyStore &vocabulary, ContentStore &content,
                                        SeededGenerator &random)
{
    return buildRaceDefinition(level, count, mode, focus, raceContent(level, vocabulary, content), random);
}

SeededGenerator raceRandom() { return SeededGenerator(QRandomGenerator::system()->generate64()); }

} // namespace quendal
