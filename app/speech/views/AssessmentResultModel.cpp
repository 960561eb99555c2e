/*
 * Holds the take's results and the selected word and derives everything the view shows from them.
 * A change to either runs one update that recomputes the verdict and hints, refills both row lists
 * and then signals the change. Headline texts are worked out on each read from the stored verdict
 * and results. Taps travel the other way, from a chip's id to the host's callback.
 */
#include "app/speech/views/AssessmentResultModel.h"

#include "app/foundation/settings/LearnLanguage.h"
#include "app/speech/views/ViewText.h"

namespace quendal {

using PhonemeScoring::Verdict;

AssessmentResultModel::AssessmentResultModel(LearnLanguage language, QObject *parent)
    : QObject(parent)
    , m_language(language.rawValue())
    , m_chips({"key", "word", "verdict", "symbol", "value", "selected"}, "key")
    , m_hints({"key", "word", "text", "flagged"}, "key")
{
}

void AssessmentResultModel::setResults(WordResults results)
{
    // The first results are shown even when empty.
    if (results == m_results && m_set)
        return;
    m_results = std::move(results);
    m_set = true;
    update();
}

void AssessmentResultModel::setSelected(std::optional<QUuid> id)
{
    if (id == m_selected)
        return;
    m_selected = id;
    // The highlight is part of the chip rows, so a new selection has to rebuild them.
    update();
}

void AssessmentResultModel::setOnTapWord(std::function<void(const PronunciationAssessor::WordResult &)> onTapWord)
{
    m_onTapWord = std::move(onTapWord);
}

QString AssessmentResultModel::verdict() const { return QString::fromUtf8(PhonemeScoring::rawValue(m_verdict)); }
QString AssessmentResultModel::symbol() const { return verdictSymbol(m_verdict); }
QString AssessmentResultModel::title() const { return headlineTitle(m_verdict, flaggedSounds(m_results)); }
QString AssessmentResultModel::detail() const { return headlineDetail(m_verdict, flaggedSounds(m_results)); }

bool AssessmentResultModel::showsChips() const
{
    // Chips are hidden only for a single fine word. A single flagged or uncertain word keeps its
    // chip, and empty results also give true, with no rows to show.
    return !(m_results.size() == 1 && m_results.front().verdict() == Verdict::fine);
}

QString AssessmentResultModel::caption() const
{
    return viewtext::localized("Tap a word to hear exactly how you said it.");
}

void AssessmentResultModel::tapWord(const QString &id)
{
    const QUuid uuid(id);
    for (const auto &word : m_results)
        if (word.id == uuid) {
            if (m_onTapWord)
                m_onTapWord(word);
            // Returning at once means the loop does not touch m_results again after the host's
            // callback, which may have set new results.
            return;
        }
}

void AssessmentResultModel::update()
{
    m_verdict = overallVerdict(m_results);
    m_hintValues = resultHints(m_results, m_language);

    QList<QVariantMap> chips;
    // With nothing selected, the empty optional equals no id, so each row's "selected" is false.
    for (const auto &word : m_results) {
        const Verdict v = word.verdict();
        chips.append({{"key", word.id.toString(QUuid::WithoutBraces)},
                      {"word", QString::fromStdString(word.word)},
                      {"verdict", QString::fromUtf8(PhonemeScoring::rawValue(v))},
                      {"symbol", verdictSymbol(v)},
                      {"value", chipValue(v)},
                      {"selected", m_selected == word.id}});
    }
    m_chips.setRows(chips);

    QList<QVariantMap> hints;
    for (const auto &hint : m_hintValues)
        hints.append({{"key", hint.id}, {"word", hint.word.value_or(QString())}, {"text", hint.text}, {"flagged", hint.flagged}});
    m_hints.setRows(hints);
    // Emitted last, so a reader woken by the signal finds the verdict, hints and both lists
    // already matching the new results.
    emit contentChanged();
}

} // namespace quendal
