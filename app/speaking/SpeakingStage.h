#pragma once
// Where a speaking screen stands: ready for a take, recording one, checking it (spelling
// practice; free speech transcribes under its result), or showing the last.
#include <QString>

namespace quendal {

enum class SpeakingStage { ready, recording, checking, result };

inline QString textOf(SpeakingStage stage)
{
    switch (stage) {
    case SpeakingStage::ready: return QStringLiteral("ready");
    case SpeakingStage::recording: return QStringLiteral("recording");
    case SpeakingStage::checking: return QStringLiteral("checking");
    case SpeakingStage::result: return QStringLiteral("result");
    }
    return {};
}

} // namespace quendal
