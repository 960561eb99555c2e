/*
 * Maps each verdict to two fixed texts, a sentence for the learner and a short identifier. Both
 * return views of string literals, which stay valid for the whole run, so callers need not copy
 * them.
 */
#include "core/audio/RecordingQuality.h"

namespace quendal {

std::string_view message(RecordingQuality q)
{
    // There is no default branch, so a compiler that checks enum switches can report a verdict
    // added without a message.
    switch (q) {
    case RecordingQuality::ok:
        return "Recording is fine.";
    case RecordingQuality::noSpeech:
        return "No speech detected. Please speak clearly into the microphone.";
    case RecordingQuality::tooQuiet:
        return "Too quiet. Please move closer to the microphone.";
    case RecordingQuality::tooLoud:
        return "Too loud or distorted. Please hold the phone a little further away.";
    case RecordingQuality::tooNoisy:
        return "Too much background noise. Please find a quieter place.";
    case RecordingQuality::cutOffStart:
        return "The beginning was cut off. Please wait a moment before you start speaking.";
    case RecordingQuality::cutOffEnd:
        return "The end was cut off. Please keep recording a moment after the last word.";
    case RecordingQuality::tooShort:
        return "Too short. Hold the button while you speak.";
    }
    // Reached only by a value outside the enumerators, such as a bad cast; the result is an empty
    // view.
    return {};
}

// These texts match the enumerator spellings but are independent of them: renaming an enumerator
// leaves the stored form unchanged.
std::string_view caseName(RecordingQuality q)
{
    switch (q) {
    case RecordingQuality::ok:
        return "ok";
    case RecordingQuality::noSpeech:
        return "noSpeech";
    case RecordingQuality::tooQuiet:
        return "tooQuiet";
    case RecordingQuality::tooLoud:
        return "tooLoud";
    case RecordingQuality::tooNoisy:
        return "tooNoisy";
    case RecordingQuality::cutOffStart:
        return "cutOffStart";
    case RecordingQuality::cutOffEnd:
        return "cutOffEnd";
    case RecordingQuality::tooShort:
        return "tooShort";
    }
    return {};
}

} // namespace quendal
