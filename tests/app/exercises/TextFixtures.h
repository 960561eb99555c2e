/*
 * Supplies one set of three German sentences and three questions, packed either as a listening
 * text or as a reading text, so both exercises can be tested on the same content. A test may pass
 * its own questions, or an empty list, in place of the default ones. The first sentence and the
 * first question name a clip and the others do not, which covers both ways of playing.
 */
#pragma once
// A short listening text and a short reading text for the exercises' tests.
#include "core/content/ListeningText.h"
#include "core/content/ReadingText.h"

namespace quendal::testing {

inline std::vector<ListeningText::Sentence> threeSentences()
{
    return {{0, "Ich bin Anna.", "s0"}, {1, "Ich wohne in Berlin.", std::nullopt}, {2, "Ich arbeite gern.", std::nullopt}};
}

inline std::vector<ListeningText::Question> threeQuestions()
{
    // The right indexes are 0, 1 and 0, so picking 0 throughout gives two of three right.
    return {{"Wie heißt sie?", {"Anna", "Lena"}, 0, "q0"},
            {"Wo wohnt sie?", {"Hamburg", "Berlin", "Köln"}, 1, std::nullopt},
            {"Arbeitet sie gern?", {"Ja", "Nein"}, 0, std::nullopt}};
}

inline ListeningText listeningText(std::vector<ListeningText::Question> questions = threeQuestions())
{
    ListeningText text;
    text.id = "anna";
    text.title = "Ich bin Anna";
    text.scene = "Anna stellt sich vor.";
    text.speaker.name = "Anna";
    text.sentences = threeSentences();
    text.questions = std::move(questions);
    return text;
}

inline ReadingText readingText(std::vector<ListeningText::Question> questions = threeQuestions())
{
    ReadingText text;
    text.id = "anna";
    text.title = "Ich bin Anna";
    text.kind = "E-Mail";
    text.sentences = threeSentences();
    text.questions = std::move(questions);
    // ReadingTest expects two entries here.
    text.glossary = {{"wohnen", "to live"}, {"gern", "gladly"}};
    return text;
}

} // namespace quendal::testing
