/*
 * Turns a grammar card into the texts, keys and verdicts that a round screen shows, keeping no
 * state between calls. Many of the answers branch on the card's kind, and an optional text that is
 * unset comes out as an empty string. The translation keys are built from the index that
 * cardIndex() finds, so they follow the card's place in its topic and not its place in the round.
 */
#include "app/exercises/GrammarCardFace.h"

namespace quendal::GrammarCardFace {

namespace {

QString text(const std::optional<std::string> &field) { return field ? QString::fromStdString(*field) : QString(); }

} // namespace

QString withGaps(QString text)
{
    return text.replace(QStringLiteral("___"), QStringLiteral("\uFF3F\uFF3F"));
}

Marked marked(const QString &text, const QString &span)
{
    // An empty span is ruled out first because indexOf() would find it at 0. The first occurrence
    // wins: "Hund" in "Der Hund sieht den Hund" is found at 4, which leaves "Der " before it and "
    // sieht den Hund" after it.
    const qsizetype at = span.isEmpty() ? -1 : text.indexOf(span);
    if (at < 0)
        return {text, {}, {}};
    return {text.left(at), span, text.mid(at + span.size())};
}

QString sentence(const GrammarCard &card)
{
    switch (card.type) {
    case GrammarCardKind::ending:
    case GrammarCardKind::choose:
        return withGaps(text(card.text));
    case GrammarCardKind::order:
        // Without a situation an ellipsis stands in, so the card is not left blank above its
        // pieces.
        return card.situation ? text(card.situation) : QStringLiteral("…");
    case GrammarCardKind::compare:
        return text(card.situation);
    case GrammarCardKind::case_:
    case GrammarCardKind::pronoun:
    case GrammarCardKind::truefalse:
        break;
    }
    return text(card.text);
}

QString sentenceSpan(const GrammarCard &card)
{
    const bool marks = card.type == GrammarCardKind::case_ || card.type == GrammarCardKind::pronoun;
    return marks ? text(card.span) : QString();
}

QString prompt(GrammarCardKind kind)
{
    switch (kind) {
    case GrammarCardKind::case_:
        return QStringLiteral("Which case is the marked part?");
    case GrammarCardKind::ending:
        return QStringLiteral("Which ending fits?");
    case GrammarCardKind::pronoun:
        return QStringLiteral("Which pronoun replaces the marked part?");
    case GrammarCardKind::choose:
        return QStringLiteral("Which form fits?");
    case GrammarCardKind::order:
        return QStringLiteral("Tap the words in the right order.");
    case GrammarCardKind::truefalse:
        return QStringLiteral("Is this sentence correct?");
    case GrammarCardKind::compare:
        return QStringLiteral("Which sentence fits the situation?");
    }
    return {};
}

bool optionsInGrid(const GrammarCard &card)
{
    if (card.type == GrammarCardKind::compare)
        return false;
    const std::vector<std::string> choices = card.choices();
    if (choices.size() > 4)
        return false;
    // size() counts UTF-16 units, so a letter written with a separate combining mark counts as
    // two. One option of 13 units is enough to put the whole card in a single column.
    for (const std::string &choice : choices)
        if (QString::fromStdString(choice).size() > 12)
            return false;
    return true;
}

Solution solution(const GrammarCard &card)
{
    // Plain text is the starting point; the kinds below replace it just when both texts that a
    // correction compares are there. The base keeps its raw "___", as it does not go through
    // withGaps().
    Solution shown{QString::fromStdString(card.solutionText()), false, {}, false};
    switch (card.type) {
    case GrammarCardKind::ending:
    case GrammarCardKind::choose:
        if (card.text && card.full)
            shown = {text(card.full), true, text(card.text), false};
        break;
    case GrammarCardKind::truefalse:
        // Comparing the optional with false holds only for a stored false: a card without a
        // verdict keeps the plain solution.
        if (card.correct == false && card.text && card.fix)
            shown = {text(card.fix), true, text(card.text), true};
        break;
    default:
        break;
    }
    return shown;
}

int cardIndex(const GrammarTopic &topic, const GrammarCard &card)
{
    for (std::size_t i = 0; i < topic.cards.size(); ++i)
        if (topic.cards[i].id == card.id)
            return static_cast<int>(i);
    return -1;
}

QString sentenceKey(int k) { return QStringLiteral("c%1.s").arg(k); }
QString whyKey(int k) { return QStringLiteral("c%1.why").arg(k); }

QString solutionKey(const GrammarCard &card, int k)
{
    // With k = 2, a false sentence gives "c2.fix" and a true one "c2.s"; a comparison whose answer
    // is 1 gives "c2.b", and a missing answer counts as 0 and gives "c2.a".
    switch (card.type) {
    case GrammarCardKind::pronoun:
        return QStringLiteral("c%1.after").arg(k);
    case GrammarCardKind::truefalse:
        return card.correct == false ? QStringLiteral("c%1.fix").arg(k) : sentenceKey(k);
    case GrammarCardKind::compare:
        return card.answer.value_or(0) == 0 ? QStringLiteral("c%1.a").arg(k) : QStringLiteral("c%1.b").arg(k);
    default:
        return sentenceKey(k);
    }
}

bool pickedRight(const GrammarCard &card, std::optional<int> picked)
{
    const std::optional<std::size_t> right = card.rightChoice();
    return picked && right && static_cast<std::size_t>(*picked) == *right;
}

bool orderRight(const std::vector<int> &placed, std::size_t pieces)
{
    // Pieces are numbered by their stored place, so the right order is 0, 1, 2 and so on. Of three
    // pieces, {0, 2, 1} fails at the second place, and {0, 1} fails by its length.
    if (placed.size() != pieces)
        return false;
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (placed[i] != static_cast<int>(i))
            return false;
    return true;
}

} // namespace quendal::GrammarCardFace
