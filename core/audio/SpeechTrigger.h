#pragma once
// Hands-free detection of one utterance on the stream of microphone levels: when it began, when it
// ended, or that nothing was said in time. The caller keeps one trigger per listening turn.
#include <optional>

namespace quendal {

struct SpeechTrigger {
    struct Settings {
        double startAboveNoiseDB = 12;    // a starting level must be this far above the background
        double minStartLevelDBFS = -42;   // and never below this level
        double endBelowPeakDB = 20;       // while speaking, this far below the peak counts as quiet
        double endSilence = 0.55;         // s of quiet that end the utterance
        double minSpeech = 0.12;          // s; a shorter utterance is discarded
        double maxSpeech = 3.0;           // s; an utterance is cut off after this long
        double startTimeout = 6.0;        // s; without a start by then the trigger gives up
        double leadIn = 0.25;             // s added before the start
        double leadOut = 0.3;             // s added after the end

        bool operator==(const Settings &) const = default;
    };

    // A closed span of seconds on the caller's clock, lower ≤ upper.
    struct Range {
        double lower = 0;
        double upper = 0;

        bool operator==(const Range &) const = default;
    };

    struct Event {
        enum class Kind { none, started, timeout, finished };

        Kind kind = Kind::none;
        Range range; // only meaningful for finished

        static Event none() { return {}; }
        static Event started() { return {Kind::started, {}}; }
        static Event timeout() { return {Kind::timeout, {}}; }
        static Event finished(Range r) { return {Kind::finished, r}; }

        // Equal by kind, and for finished also by both bounds.
        bool operator==(const Event &o) const { return kind == o.kind && (kind != Kind::finished || range == o.range); }
    };

    Settings settings;
    double noise = -60;                 // dBFS, background estimate, frozen while speaking
    int noiseSamples = 0;               // levels seen while waiting
    std::optional<double> speechStart;  // s; absent while waiting
    double lastLoud = 0;                // s, time of the last loud level
    double peak = -120;                 // dBFS, loudest level of the current utterance
    int aboveCount = 0;                 // consecutive loud levels while waiting
    std::optional<double> firstAbove;   // s, time of the first of those
    bool done = false;                  // the result has been reported

    SpeechTrigger() = default;
    explicit SpeechTrigger(const Settings &s) : settings(s) {}

    // Feeds one level (dBFS) at a time in seconds since listening began, times increasing.
    // A finished range starts no earlier than 0 and ends no later than `time`: it never reaches
    // past the audio heard so far. A NaN level counts as silence; a call with a non-finite time
    // is ignored. Once finished or timed out, every call returns none.
    Event process(double level, double time);

    bool operator==(const SpeechTrigger &) const = default;

private:
    Event finish(double end, double now);
};

} // namespace quendal
