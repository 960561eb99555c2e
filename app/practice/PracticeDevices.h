#pragma once
// The engines and players one practice screen owns for its life: the recorder on the real
// microphone, the take's player, the scrubber, the system voice, and the outputs over them and
// the model store's reference library.
#include <memory>

#include "app/practice/PracticeOutputs.h"
#include "app/practice/PracticeSession.h"

namespace quendal {

class AudioPlayer;
class ModelStore;
class ReferenceSpeaker;
class ScrubPlayer;
class VoiceCatalog;

struct PracticeDevices {
    // `models` may be null: then there is no recorded reference.
    explicit PracticeDevices(ModelStore *models);
    ~PracticeDevices();

    PracticeSession::Services services(RecordingStore *store, ErrorCenter *errors);

    std::unique_ptr<AudioRecorder> recorder;
    std::unique_ptr<AudioPlayer> player;
    std::unique_ptr<ScrubPlayer> scrubber;
    std::shared_ptr<VoiceCatalog> voices;
    std::unique_ptr<ReferenceSpeaker> speaker;
    std::unique_ptr<PracticeOutputs> outputs;
};

} // namespace quendal
