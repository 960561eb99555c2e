#pragma once
// Small grammar topics for the round's tests: option cards of every kind, ordering cards and a
// rule with examples, built in code.
#include <string>
#include <vector>

#include "core/content/GrammarTopic.h"

namespace quendal::testing {

inline GrammarCard choiceCard(std::string id, std::vector<std::string> options, std::int64_t answer,
                              GrammarCardKind kind = GrammarCardKind::choose)
{
    GrammarCard card;
    card.id = std::move(id);
    card.type = kind;
    card.why = "Because " + card.id;
    card.text = "Ich sehe ___ Hund.";
    card.full = "Ich sehe den Hund.";
    card.options = std::move(options);
    card.answer = answer;
    card.audio = "clip-" + card.id;
    return card;
}

inline GrammarCard orderCard(std::string id, std::vector<std::string> chunks)
{
    GrammarCard card;
    card.id = std::move(id);
    card.type = GrammarCardKind::order;
    card.why = "Verb second.";
    card.situation = "Say when you get up.";
    card.text = "Ich stehe um sieben auf.";
    card.chunks = std::move(chunks);
    return card;
}

inline GrammarTopic topicOf(std::vector<GrammarCard> cards, CEFRLevel level = CEFRLevel::a1)
{
    GrammarTopic topic;
    topic.id = "akkusativ";
    topic.level = level;
    topic.title = "Akkusativ";
    topic.term = "accusative";
    topic.rule.title = "den, einen";
    topic.rule.lines = {"Der wird den.", "Die und das bleiben."};
    topic.rule.examples = {{"Ich sehe den Hund.", "den", "ex-0"}, {"Ich kaufe das Brot.", "das", ""}};
    topic.cards = std::move(cards);
    return topic;
}

// `count` cards "k0" … of kind choose, the right option always the first.
inline std::vector<GrammarCard> chooseCards(int count)
{
    std::vector<GrammarCard> cards;
    for (int i = 0; i < count; ++i)
        cards.push_back(choiceCard("k" + std::to_string(i), {"den", "der", "die"}, 0));
    return cards;
}

} // namespace quendal::testing
