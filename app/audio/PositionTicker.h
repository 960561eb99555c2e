#pragma once
// Playback and scrub positions are polled, not pushed from the audio thread: 30 times a second.
#include <chrono>

namespace quendal {

inline constexpr std::chrono::milliseconds kPositionTickInterval{33};

} // namespace quendal
