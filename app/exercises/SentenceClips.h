#pragma once
// The two things an exercise screen asks of the sentence library: play a content sentence's clip
// from the pack of a level, and stop it. A seam of two functions, so tests hand in clips that end
// when they say.
#include <functional>
#include <optional>

#include <QFuture>
#include <QString>

#include "app/audio/sentences/SentencePlayOutcome.h"

namespace quendal {

class SentenceLibrary;

struct SentenceClips {
    using Play = std::function<QFuture<SentencePlayOutcome>(const std::optional<QString> &key, const QString &level,
                                                            float rate)>;

    Play play;
    std::function<void()> stop;

    // The library's clips; none (null): every sentence is spoken by the system voice.
    static SentenceClips of(SentenceLibrary *library);
};

} // namespace quendal
