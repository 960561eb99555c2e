/*
 * Builds the audio objects of one practice screen and lends them out: the session gets the
 * microphone and the outputs, the band's outline gets a render function. Both hold bare pointers
 * into this struct, so it has to outlive their use.
 */
#include "app/practice/PracticeDevices.h"

#include "app/audio/AudioDevices.h"
#include "app/audio/AudioPlayer.h"
#include "app/audio/ReferenceLibrary.h"
#include "app/audio/ScrubPlayer.h"
#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/audio/voice/SpeechRenderer.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "app/foundation/time/AppTime.h"
#include "app/foundation/time/FutureReply.h"

namespace quendal {

namespace {
// The process's clock and scheduler outlive every screen.
template <typename T> std::shared_ptr<T> unowned(T &object) { return std::shared_ptr<T>(&object, [](T *) {}); }
} // namespace

// Members are built in the order the header declares them, so voices must stay declared ahead of
// the speaker and the renderer that take it.
PracticeDevices::PracticeDevices(AudioDevices &devices, ReferenceLibrary *library)
    : input(devices.input()),
      player(std::make_unique<AudioPlayer>(devices.output(), AppTime::scheduler())),
      scrubber(std::make_unique<ScrubPlayer>(devices.output(), AppTime::scheduler())),
      // The voice chosen in the settings, like every other screen's.
      voices(devices.voices()),
      speaker(std::make_unique<ReferenceSpeaker>(voices)),
      renderer(std::make_unique<SpeechRenderer>(voices, AppTime::scheduler()))
{
    // The outputs borrow the players; being declared last, they are destroyed first.
    outputs = std::make_unique<PracticeOutputs>(player.get(), scrubber.get(), speaker.get(), library);
}

PracticeDevices::~PracticeDevices() = default;

PracticeSession::Services PracticeDevices::services(RecordingStore *store, ErrorCenter *errors)
{
    return {unowned(AppTime::clock()), unowned(AppTime::scheduler()), input, store, outputs.get(), errors, {}};
}

// The returned function keeps a bare renderer pointer and its own copy of the text.
RibbonEngine::Render PracticeDevices::render(const QString &text, QObject *receiver) const
{
    return [renderer = renderer.get(), text, receiver](std::function<void(std::optional<std::vector<float>>)> done) {
        onFutureResult(renderer->render(text), receiver, std::move(done));
    };
}

} // namespace quendal
