#pragma once
// What one grammar card shows and how it is judged, by kind: the sentence, the prompt, whether
// the options stand in two columns, the solution and how it is shown, and the translation keys
// of its texts. Pure; the grammar round screen asks it about its current card.
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "core/content/GrammarCard.h"
#include "core/content/GrammarTopic.h"

namespace quendal::GrammarCardFace {

// A text with one marked part: the text before it, the part and the text after it. Unmarked
// (only `before`) when the part is empty or does not occur in the text.
struct Marked {
    QString before;
    QString part;
    QString after;
};
Marked marked(const QString &text, const QString &span);

// A card's text with each gap, written "___", shown as two full-width low lines, as the games
// show it (the app brings the glyph along: the system's text fonts lack it).
QString withGaps(QString text);
// The sentence on the card; its marked part for `case` and `pronoun`.
QString sentence(const GrammarCard &card);
QString sentenceSpan(const GrammarCard &card);
QString prompt(GrammarCardKind kind);
// Two columns: not `compare`, at most 4 options, none longer than 12 characters.
bool optionsInGrid(const GrammarCard &card);

// The solution as shown after the answer: plain text, or the correction of `correctionBase`
// against `text` (with the base row or without).
struct Solution {
    QString text;
    bool asCorrection = false;
    QString correctionBase;
    bool showsBase = false;
};
Solution solution(const GrammarCard &card);

// The position of the card among the topic's cards (the first with its id), -1 when none.
int cardIndex(const GrammarTopic &topic, const GrammarCard &card);
// "c<k>.s", and the key of the solution's translation by kind.
QString sentenceKey(int k);
QString solutionKey(const GrammarCard &card, int k);
QString whyKey(int k);

// Right for an option card: `picked` is the right choice.
bool pickedRight(const GrammarCard &card, std::optional<int> picked);
// Right for an ordering card: every piece placed, in the stored order.
bool orderRight(const std::vector<int> &placed, std::size_t pieces);

} // namespace quendal::GrammarCardFace
