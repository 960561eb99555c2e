#pragma once
// libespeak-ng, the engine behind the system voice. The library is one process-wide engine
// and not thread-safe, so every use goes through here and runs one at a time: a synthesis
// holds the engine until it ends or is stopped. Callable from any thread; synthesis blocks
// its caller, so callers run it on a worker (the "quendal.voice" queue).
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/audio/voice/SystemVoice.h"

namespace quendal::EspeakLibrary {

// The rate of every synthesized sample.
inline constexpr int kSampleRate = 22050;

// Whether the engine and its data could be loaded (tried once, on first use).
bool isAvailable();

// The offered voices (OfferedVoices) that are installed, in the table's order, each with the
// language tag of its espeak-ng voice. Empty when the engine is not available.
std::vector<SystemVoice> voices();

struct Request {
    // UTF-8 text, or phoneme input ("[[g'u:t@n]]") when `phonemeInput` is set. Plain text is
    // never read as phonemes or markup.
    std::string input;
    bool phonemeInput = false;
    // A voice identifier from voices(); none or an unknown one speaks with the engine's default.
    std::optional<std::string> voice;
    int wordsPerMinute = 175;
};

enum class Outcome { finished, stopped, failed };

// Receives each run of samples at kSampleRate, in order; returning false stops the synthesis.
using SampleSink = std::function<bool(std::span<const short>)>;

// Synthesizes the request, calling `sink` on this thread; returns when the speech is complete
// (finished), the sink stopped it (stopped), or the engine refused (failed).
Outcome synthesize(const Request &request, const SampleSink &sink);

// Runs `job` with the engine loaded and to itself (e.g. to read its phoneme trace). False,
// without running it, when the engine is not available.
bool exclusive(const std::function<void()> &job);

} // namespace quendal::EspeakLibrary
