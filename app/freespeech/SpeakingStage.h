#pragma once
// Where a speaking screen stands: ready for a take, recording one, checking it (spelling
// practice; free speech transcribes under its result), or showing the last.
namespace quendal {

// In the order of SpeakingTake::Stage, which shows it to the views.
enum class SpeakingStage { ready, recording, checking, result };

} // namespace quendal
