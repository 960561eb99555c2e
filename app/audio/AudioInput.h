#pragma once
// The microphone as the recorder sees it: permission, the audio session, the input's format,
// a tap that receives every captured buffer, and signals when the hardware configuration
// changes and when a running capture was lost. The real backend is QtAudioInput; tests use a fake fed from a file.
#include <functional>
#include <stdexcept>

#include <QAudioBuffer>
#include <QAudioFormat>
#include <QObject>
#include <QString>

#include "app/foundation/devices/RecordPermission.h"

namespace quendal {

// A failure of the session or the capture, with its "session text": the error's domain, one
// blank and its numeric code in decimal ("QAudio 2").
class AudioInputError : public std::runtime_error {
public:
    AudioInputError(const QString &domain, long long code);
    const QString &sessionText() const { return m_sessionText; }

private:
    QString m_sessionText;
};

class AudioInput : public QObject {
    Q_OBJECT
public:
    // Receives one captured buffer. Runs on the input's audio thread, never the caller's.
    using Tap = std::function<void(const QAudioBuffer &buffer)>;

    using QObject::QObject;
    ~AudioInput() override = default;

    virtual RecordPermission recordPermission() const = 0;
    // Asks the learner; `answer` runs exactly once, on any thread, with whether it was granted.
    virtual void requestRecordPermission(std::function<void(bool granted)> answer) = 0;

    // Prepares the session for recording (and playback); throws AudioInputError.
    virtual void configureSession() = 0;
    // Makes the session active; throws AudioInputError.
    virtual void activateSession() = 0;
    // Gives the session up, telling other audio clients; never fails.
    virtual void deactivateSession() = 0;

    // The format the input delivers now; a sample rate of 0 or less when there is no usable
    // microphone. Creates the input's engine on first use.
    virtual QAudioFormat inputFormat() = 0;
    // Replaces the tap (an empty function removes it).
    virtual void installTap(Tap tap) = 0;
    // Starts delivering buffers to the tap; throws AudioInputError. Starting again restarts.
    virtual void startCapture() = 0;
    // Stops delivering; no buffer reaches the tap after this returns. The engine is kept.
    virtual void stopCapture() = 0;

signals:
    // The audio hardware changed (a device came or went, the default changed). May be emitted
    // on any thread.
    void configurationChanged();
    // A running capture stopped with an error nobody asked for (its device went away, the sound
    // server ended). May be emitted on any thread.
    void captureLost();
};

} // namespace quendal
