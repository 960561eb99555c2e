/*
 * Binds play and stop to a sentence library through a weak pointer, so the clips may outlive it:
 * play then returns a finished noClip result and stop does nothing.
 */
#include "app/exercises/SentenceClips.h"

#include <QPointer>

#include "app/audio/sentences/SentenceLibrary.h"

namespace quendal {

SentenceClips SentenceClips::of(SentenceLibrary *library)
{
    QPointer<SentenceLibrary> held(library);
    SentenceClips clips;
    clips.play = [held](const std::optional<QString> &key, const QString &level, float rate) {
        if (!held)
            return QtFuture::makeReadyFuture(SentencePlayOutcome::noClip(false));
        return held->playResult(key, level, rate);
    };
    clips.stop = [held] {
        if (held)
            held->stop();
    };
    return clips;
}

} // namespace quendal
