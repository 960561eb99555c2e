/*
 * Chooses the practice screen's wording from the stage, the way the microphone works and the word
 * results. The functions hold no state, so a caller has to ask again after one of the inputs
 * changes. largeTitle(), allFine() and nextWordArmed() return decisions instead of wording.
 */
#include "app/practice/PracticeTexts.h"

#include <algorithm>

#include <QCoreApplication>

#include "app/practice/PracticeSounds.h"

namespace quendal::PracticeTexts {

namespace {
// The lookup runs on each call, so the text follows the translator installed at that moment.
QString tr(const char *key) { return QCoreApplication::translate("Practice", key); }
} // namespace

QString title(const std::optional<std::pair<int, int>> &progress, bool embedded, const QString &trimmedText)
{
    // Progress wins over an embedded text; the pair 2 and 5 fills the key as "2 of 5".
    if (progress)
        return tr("%1 of %2").arg(progress->first).arg(progress->second);
    if (embedded)
        return trimmedText;
    return tr("Practice");
}

// The limit is exclusive: 24 code points are large, 25 are not.
bool largeTitle(const QString &trimmedText)
{
    // Characters as the learner sees them: code points, not UTF-16 units.
    return trimmedText.toUcs4().size() < kLargeTitleLimit;
}

QString outlinePrompt(PracticeStage stage, bool hasTemplate, bool handsFree, bool autoListen)
{
    // The microphone's own prompt says how a hands-free take ends.
    if (stage == PracticeStage::recording)
        return handsFree ? tr("Speak now. Your voice paints into the outline.")
                         : tr("Speak now. Your voice paints into the outline. Release to finish.");
    if (!hasTemplate)
        return tr("Preparing the outline…");
    return autoListen ? tr("Tap a sound in the outline to hear it. Then tap the microphone and say the word.")
                      : tr("Tap a sound in the outline to hear it. Then hold the button and say the word.");
}

QString micPrompt(PracticeStage stage, bool handsFree, bool autoListen, double elapsed)
{
    // A held take shows its running time to one decimal, so 2.34 reads "2.3 s".
    if (stage == PracticeStage::recording)
        return handsFree ? tr("Your turn! Speak; a pause ends the recording.")
                         : QString::asprintf("%.1f s", elapsed);
    if (stage == PracticeStage::result)
        return autoListen ? tr("Tap the microphone to try again") : tr("Hold to try again");
    // Choose and ready share these two prompts.
    return autoListen ? tr("Tap the microphone and speak") : tr("Hold to record");
}

QString noRecognitionNote(const QString &languageName)
{
    return tr("Free Speech and Spelling are not available for %1: this device offers no speech recognition for it. "
              "The pronunciation check works as usual.")
        .arg(languageName);
}

bool allFine(const std::vector<PronunciationAssessor::WordResult> &results)
{
    return std::all_of(results.begin(), results.end(),
                       [](const auto &word) { return word.verdict() == PhonemeScoring::Verdict::fine; });
}

// Without results the test stops before the list is read.
bool nextWordArmed(const std::optional<std::vector<PronunciationAssessor::WordResult>> &results)
{
    // A take without a single sound was not assessed: nothing to call fine.
    return results && allFine(*results) && !PracticeSounds::soundList(*results).empty();
}

} // namespace quendal::PracticeTexts
