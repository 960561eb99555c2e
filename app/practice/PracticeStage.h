#pragma once
// The practice screen's stages: nothing chosen, a text chosen, a take running, a take kept.
#include <QString>

namespace quendal {

enum class PracticeStage { choose, ready, recording, result };

// "choose", "ready", "recording" or "result", for the views.
QString stageName(PracticeStage stage);

} // namespace quendal
