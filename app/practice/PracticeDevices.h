#pragma once
// The engines and players one practice screen owns for its life: the device's microphone (the
// screen's speaking turn records from it), the take's player, the scrubber, the system voice, and the outputs over them and
// the package's reference library, and the system voice's renderer for the band's outline.
#include <memory>

#include "app/practice/PracticeOutputs.h"
#include "app/practice/PracticeSession.h"
#include "app/speech/RibbonEngine.h"

namespace quendal {

class AudioDevices;
class AudioInput;
class AudioPlayer;
class ReferenceLibrary;
class ReferenceSpeaker;
class ScrubPlayer;
class SpeechRenderer;
class VoiceCatalog;

struct PracticeDevices {
    // `library` may be null: then there is no recorded reference.
    PracticeDevices(AudioDevices &devices, ReferenceLibrary *library);
    ~PracticeDevices();

    PracticeSession::Services services(RecordingStore *store, ErrorCenter *errors);
    // Renders a text with the system voice for the band's outline, without a pronunciation hint;
    // the answer comes while `receiver` lives.
    RibbonEngine::Render render(const QString &text, QObject *receiver) const;

    std::shared_ptr<AudioInput> input;
    std::unique_ptr<AudioPlayer> player;
    std::unique_ptr<ScrubPlayer> scrubber;
    std::shared_ptr<VoiceCatalog> voices;
    std::unique_ptr<ReferenceSpeaker> speaker;
    std::unique_ptr<SpeechRenderer> renderer;
    std::unique_ptr<PracticeOutputs> outputs;
};

} // namespace quendal
