#pragma once
// Interruptions of the app's audio, as the road reads them: one began (type 1) when a stream of
// the app stopped without being asked to, one ended (type 0) when the audio works again. The real
// backend is QtAudioInterruptions; tests use a fake they signal by hand. UI thread.
#include <QObject>

namespace quendal {

class AudioInterruptions : public QObject {
    Q_OBJECT
public:
    // The types as the road's handler takes them.
    static constexpr unsigned kBegan = 1;
    static constexpr unsigned kEnded = 0;

    using QObject::QObject;
    ~AudioInterruptions() override = default;

    // An interruption has begun and not yet ended.
    virtual bool interrupted() const = 0;

signals:
    // Each interruption begins once and ends at most once; a loss during one begins nothing new.
    void began();
    void ended();
};

} // namespace quendal
