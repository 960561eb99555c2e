#pragma once
// The saved-recording record of a free-speech take: made when the take is kept (no text, no
// words: the transcript comes later), and given its transcript after a transcription or a
// correction (the words' texts joined with single spaces, and one span per word).
#include <vector>

#include <QString>
#include <QStringList>

#include "app/foundation/stores/SavedRecording.h"
#include "app/speech/TranscriberWord.h"
#include "core/audio/AudioMeasurement.h"
#include "core/audio/RecordingQuality.h"
#include "core/time/Instant.h"

namespace quendal::FreeSpeechRecords {

// A new id, "<ID>.wav", the measured duration and the verdict's case name.
SavedRecording newTake(const AudioMeasurement &measurement, RecordingQuality quality, Instant now);

QString joined(const std::vector<TranscriberWord> &words);
void setTranscript(SavedRecording &record, const std::vector<TranscriberWord> &words);

// A corrected transcript as word texts: split at any white space, empty pieces dropped.
QStringList wordTexts(const QString &edited);

} // namespace quendal::FreeSpeechRecords
