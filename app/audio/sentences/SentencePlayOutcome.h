#pragma once
// The answer to one request to play a sentence. Callers speak the sentence with the system
// voice on anything but played.
#include <QString>

namespace quendal {

struct SentencePlayOutcome {
    enum class Case {
        // Nothing to play; packLoaded is false when the level's pack is not available (a
        // package problem), true otherwise (no key, or no usable clip for it).
        noClip,
        // A clip was found but did not play; reason says why.
        playFailed,
        // Played to its end, or stopped.
        played,
    };

    Case kind = Case::played;
    bool packLoaded = false;
    QString reason;

    static SentencePlayOutcome noClip(bool packLoaded) { return {Case::noClip, packLoaded, {}}; }
    static SentencePlayOutcome playFailed(const QString &reason) { return {Case::playFailed, false, reason}; }
    static SentencePlayOutcome played() { return {Case::played, false, {}}; }

    bool operator==(const SentencePlayOutcome &) const = default;
};

} // namespace quendal
