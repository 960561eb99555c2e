#pragma once
// The practice screen's stages: nothing chosen, a text chosen, a take running, a take kept.

namespace quendal {

// In the order of PracticeViewModel::Stage, which shows it to the views.
enum class PracticeStage { choose, ready, recording, result };

} // namespace quendal
