#pragma once
// The questions of one run of a quiz game at one level, from the course content as it stands:
// words of the level for the word games, the grammar topics' cards for the sentence games. An
// empty list means the level has too little content for the game. Pure: the caller gathers the
// content from its stores and hands in the random source.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/content/GrammarTopic.h"
#include "core/games/Game.h"
#include "core/games/GameQuestion.h"
#include "core/vocabulary/SeededGenerator.h"
#include "core/vocabulary/VocabEntry.h"

namespace quendal {

struct QuizWord {
    VocabEntry entry;
    // The translation into the learner's language, else the vocabulary's gloss.
    std::optional<std::string> meaning;
    // The word as the options show it: with its article where one is known.
    std::string shown;
};

struct QuizContent {
    // The vocabulary entries of the level.
    std::vector<QuizWord> words;
    // The level's grammar topics that could be read, in the order of the grammar index.
    std::vector<const GrammarTopic *> topics;
    // Vocabulary topic id → its title in the user's language; a missing id has an empty title.
    std::map<std::string, std::string> topicTitles;
    // Turns a key of the string table ("Nouns" …) into the user's language; empty: the key.
    std::function<std::string(std::string_view)> localize;
    // The learner's native language is written right to left.
    bool rightToLeft = false;
};

// How many candidates a game needs, and how many questions it asks at most.
struct QuizSize {
    std::size_t minimum;
    std::size_t questions;
};
QuizSize quizSize(Game game);

std::vector<GameQuestion> makeQuestions(Game game, const QuizContent &content, SeededGenerator &random);

// "Nouns", "Verbs", "Adjectives" for "n", "v", "a"; "Words" for any other code.
std::string_view wordClassTitle(std::string_view partOfSpeech);

// A grammar card a gap question can be made of: a text, at least two options and an answer
// index among them.
bool isGapCard(const GrammarCard &card);

} // namespace quendal
