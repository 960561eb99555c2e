#pragma once
// The app's recording-quality gate over raw takes, so the evaluation can say which takes the
// app would refuse before judging their sounds.
#include <istream>
#include <ostream>

namespace quendal::tools {

// `takes` holds, per take, a little-endian uint32 sample count and that many float32 samples at
// 16 kHz. Writes one JSON line per take: {"verdict": case name, and every measured field}.
// Throws std::runtime_error on a truncated stream.
void writeTakeQuality(std::istream &takes, std::ostream &out);

} // namespace quendal::tools
