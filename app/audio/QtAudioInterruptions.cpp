/*
 * Turns stream losses into one interruption at a time and finds its end by polling. A watched
 * stream's loss reaches streamLost(), which raises began() and starts a repeating probe; the first
 * probe that succeeds cancels the repetition and raises ended(). Further losses in between are
 * ignored. m_interrupted changes before either signal goes out, so a slot that asks interrupted()
 * gets the new answer.
 */
#include "app/audio/QtAudioInterruptions.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

#include "app/audio/AudioInput.h"
#include "app/audio/QtAudioOutput.h"
#include "app/foundation/time/AppTime.h"

namespace quendal {

namespace {

// Takes what the probe captures and drops it.
class Discard final : public QIODevice {
public:
    // QAudioSource writes into the device it is handed, so that device has to be open before
    // start().
    Discard() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override { return length; }
};

} // namespace

QtAudioInterruptions::QtAudioInterruptions(Scheduler *scheduler, Probe probe, QObject *parent)
    : AudioInterruptions(parent), m_scheduler(scheduler ? *scheduler : AppTime::scheduler()),
      m_probe(probe ? std::move(probe) : Probe(&QtAudioInterruptions::defaultInputOpens))
{
}

// The streams tell from their audio threads: the connections queue the loss to this thread.
void QtAudioInterruptions::watch(AudioInput &input)
{
    connect(&input, &AudioInput::captureLost, this, &QtAudioInterruptions::streamLost);
}

void QtAudioInterruptions::watch(AudioOutput &output)
{
    if (auto *sink = dynamic_cast<QtAudioOutput *>(&output))
        connect(sink, &QtAudioOutput::streamLost, this, &QtAudioInterruptions::streamLost);
}

void QtAudioInterruptions::streamLost()
{
    if (m_interrupted)
        return;
    m_interrupted = true;
    m_probing = m_scheduler.every(kProbeInterval, [this] { probe(); });
    emit began();
}

void QtAudioInterruptions::probe()
{
    if (!m_probe())
        return;
    m_probing.cancel();
    m_interrupted = false;
    emit ended();
}

bool QtAudioInterruptions::defaultInputOpens()
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return false;
    QAudioSource source(device, device.preferredFormat());
    Discard sink;
    source.start(&sink);
    const bool opens = source.error() == QAudio::NoError && source.state() != QAudio::StoppedState;
    // Stopped before leaving: sink is declared after source and so destroyed first, and a source
    // still running would write into a dead device.
    source.stop();
    return opens;
}

} // namespace quendal
