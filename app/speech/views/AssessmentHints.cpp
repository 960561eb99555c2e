/*
 * Turns the per-word and per-phone verdicts of a take into the texts shown for it. The overall
 * verdict is derived from the words and selects the headline, detail and symbol, while the hints
 * come from the phones inside each word. Texts pass through the localisation helpers, and sounds
 * are named by labels in the learning language. The functions keep no state, so equal input gives
 * equal hints, ids included, as long as the language and localisation stay the same.
 */
#include "app/speech/views/AssessmentHints.h"

#include <algorithm>
#include <iterator>

#include "app/speech/views/ViewText.h"
#include "core/lexicon/PronunciationHints.h"
#include "core/scoring/PhoneClasses.h"

namespace quendal {

using PhonemeScoring::Verdict;

namespace {

// Caps the "say it once more" hints for each word; flagged sounds have no such cap.
constexpr std::size_t kMaxUncertainPerWord = 2;

// The kind separates the two hint lists and the index separates sounds within a word, so the
// fourth phone gives an id ending in "-f3" when flagged and "-u3" when uncertain.
QString idOf(const PronunciationAssessor::WordResult &word, const char *kind, std::size_t index)
{
    return word.id.toString(QUuid::WithoutBraces) + QLatin1String(kind) + QString::number(index);
}

// Picks the most specific text available: advice written for this pair of sounds, then a sentence
// naming both sounds, then one naming only the expected sound. The advice is looked up only for a
// checkable phone with a competitor.
QString flaggedText(const PronunciationAssessor::PhoneResult &phone, const QString &language)
{
    const auto label = [&](const std::string &phoneClass) {
        return QString::fromStdString(PhonemeScoring::label(phoneClass, language.toStdString()));
    };
    if (phone.checkable && phone.competitor) {
        // A pair without advice is not an error; it drops to the general sentence with both
        // labels.
        if (const auto advice = PronunciationHints::hint(phone.phoneClass, *phone.competitor, language.toStdString()))
            return viewtext::localized(QString::fromStdString(*advice));
    }
    if (phone.competitor)
        return viewtext::filled(
            viewtext::localized("“%@” sounded more like “%@”. Listen to the reference and compare."),
            {label(phone.phoneClass), label(*phone.competitor)});
    return viewtext::filled(
        viewtext::localized("“%@” sounded different from the standard. Listen to the reference and compare."),
        {label(phone.phoneClass)});
}

QString uncertainText(const PronunciationAssessor::PhoneResult &phone, const QString &language)
{
    const QString own = QString::fromStdString(PhonemeScoring::label(phone.phoneClass, language.toStdString()));
    if (phone.competitor)
        return viewtext::filled(
            viewtext::localized("“%@” was somewhere between “%@” and “%@”. Say it once more, a little more clearly."),
            {own, own, QString::fromStdString(PhonemeScoring::label(*phone.competitor, language.toStdString()))});
    return viewtext::filled(
        viewtext::localized("“%@” was not clear enough to judge. Say it once more, a little more clearly."), {own});
}

} // namespace

Verdict overallVerdict(const WordResults &results)
{
    // Must come before the tests below: with no words neither of them matches, and the result
    // would be uncertain.
    if (results.empty())
        return Verdict::fine;
    const auto has = [&](Verdict v) {
        return std::any_of(results.begin(), results.end(), [v](const auto &word) { return word.verdict() == v; });
    };
    // Flagged is tested first, so one flagged word outweighs any number of fine ones. Fine plus
    // uncertain gives fine; only uncertain words give uncertain.
    if (has(Verdict::flagged))
        return Verdict::flagged;
    return has(Verdict::fine) ? Verdict::fine : Verdict::uncertain;
}

std::vector<ResultHint> resultHints(const WordResults &results, const QString &language)
{
    std::vector<ResultHint> hints;
    const auto wordLine = [&](const PronunciationAssessor::WordResult &word) -> std::optional<QString> {
        // A take of one word needs no word line, as there is nothing to tell apart.
        if (results.size() < 2)
            return std::nullopt;
        return QString::fromStdString(word.word);
    };
    for (const auto &word : results) {
        // Words without phone results contribute no hints, whatever their own verdict is.
        if (!word.phones)
            continue;
        for (std::size_t i = 0; i < word.phones->size(); ++i) {
            const auto &phone = (*word.phones)[i];
            if (phone.verdict == Verdict::flagged)
                hints.push_back({idOf(word, "-f", i), wordLine(word), flaggedText(phone, language), true});
        }
    }
    // A second pass over the words keeps each uncertain hint behind all flagged ones; merging the
    // loops would mix the two kinds word by word.
    for (const auto &word : results) {
        if (!word.phones)
            continue;
        std::size_t taken = 0;
        // The count restarts for each word and includes only uncertain phones. With uncertain
        // phones at 1, 4 and 6, hints are made for 1 and 4, and the loop ends before reaching 6.
        for (std::size_t i = 0; i < word.phones->size() && taken < kMaxUncertainPerWord; ++i) {
            const auto &phone = (*word.phones)[i];
            if (phone.verdict != Verdict::uncertain)
                continue;
            hints.push_back({idOf(word, "-u", i), wordLine(word), uncertainText(phone, language), false});
            ++taken;
        }
    }
    return hints;
}

// Counts only phones that are both checkable and flagged, whereas resultHints goes by the verdict
// alone; the two numbers can differ if a flagged phone is not checkable.
std::size_t flaggedSounds(const WordResults &results)
{
    std::size_t count = 0;
    for (const auto &word : results)
        if (word.phones)
            count += std::size_t(std::count_if(word.phones->begin(), word.phones->end(), [](const auto &phone) {
                return phone.checkable && phone.verdict == Verdict::flagged;
            }));
    return count;
}

QString soundsStoodOut(std::size_t count)
{
    // Also takes zero, which a flagged word without phone results can produce, and keeps the
    // unsigned subtraction below from wrapping.
    if (count <= 1)
        return viewtext::localized("One sound stood out");
    static const char *const kWords[] = {"Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten"};
    // The table starts at two, so 2 reads index 0 and 10 reads index 8, the last entry; 11 would
    // be index 9 and is written in digits instead.
    const QString number = count - 2 < std::size(kWords) ? viewtext::localized(kWords[count - 2]) : QString::number(count);
    return viewtext::filled(viewtext::localized("%@ sounds stood out"), {number});
}

QString headlineTitle(Verdict verdict, std::size_t flagged)
{
    switch (verdict) {
    case Verdict::fine: return viewtext::localized("Sounds right");
    case Verdict::uncertain: return viewtext::localized("Not clear yet");
    case Verdict::flagged: return soundsStoodOut(flagged);
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new verdict is not handled.
    return {};
}

QString headlineDetail(Verdict verdict, std::size_t flagged)
{
    switch (verdict) {
    case Verdict::fine: return viewtext::localized("No sound differed clearly from the standard pronunciation.");
    case Verdict::uncertain:
        return viewtext::localized("One sound was between two sounds. Say it once more, a little more clearly.");
    case Verdict::flagged:
        return flagged > 1 ? viewtext::localized("Compare your recording with the reference at the marked sounds.")
                           : viewtext::localized("Compare your recording with the reference at the marked sound.");
    }
    return {};
}

QString chipValue(Verdict verdict)
{
    switch (verdict) {
    case Verdict::fine: return viewtext::localized("fine");
    case Verdict::uncertain: return viewtext::localized("not clear yet");
    case Verdict::flagged: return viewtext::localized("needs attention");
    }
    return {};
}

QString verdictSymbol(Verdict verdict)
{
    switch (verdict) {
    case Verdict::fine: return QStringLiteral("checkmark.circle.fill");
    case Verdict::uncertain: return QStringLiteral("questionmark.circle.fill");
    case Verdict::flagged: return QStringLiteral("exclamationmark.circle.fill");
    }
    return {};
}

} // namespace quendal
