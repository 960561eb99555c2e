#pragma once
// The practice screen's texts that follow its state: the title, the header's title size, the
// prompt under the band, the prompt of the bottom bar and the note for a language without
// speech recognition. English keys, looked up in the "Practice" context.
#include <optional>
#include <utility>
#include <vector>

#include <QString>

#include "app/practice/PracticeStage.h"
#include "app/speech/PronunciationAssessor.h"

namespace quendal::PracticeTexts {

// Texts shorter than this many characters get the large bold header title.
inline constexpr int kLargeTitleLimit = 25;
// The next-word button advances by itself after this long when every word was fine.
inline constexpr double kAutoAdvanceSeconds = 1.8;

// "n of m" with progress; the trimmed text when embedded; else "Practice".
QString title(const std::optional<std::pair<int, int>> &progress, bool embedded, const QString &trimmedText);
bool largeTitle(const QString &trimmedText);
// The prompt under the band while no result is shown. It names the gesture the microphone works
// by: a pause ends a hands-free take (`handsFree`), a release a held one; `autoListen`: a tap starts.
QString outlinePrompt(PracticeStage stage, bool hasTemplate, bool handsFree, bool autoListen);
// The bottom bar's prompt; `elapsed` is the hold recording's time in seconds.
QString micPrompt(PracticeStage stage, bool handsFree, bool autoListen, double elapsed);
// The note that replaces the Free Speech and Spelling cards.
QString noRecognitionNote(const QString &languageName);
// Every word fine (an empty list too).
bool allFine(const std::vector<PronunciationAssessor::WordResult> &results);
// The next-word button fills by itself: results with sounds are there and all fine.
bool nextWordArmed(const std::optional<std::vector<PronunciationAssessor::WordResult>> &results);

} // namespace quendal::PracticeTexts
