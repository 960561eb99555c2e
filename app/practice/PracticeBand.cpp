/*
 * Feeds the band's view from the ribbon engine, the session and the result stage, and turns taps
 * and drags on it into sound. Changes arrive as signals and are copied into the view; touches come
 * back through the two callbacks the constructor installs. View frames and seconds of sound differ
 * by an offset, the live one for the take and the template's for the reference, so each path must
 * use the offset of the sound it plays.
 */
#include "app/practice/PracticeBand.h"

#include <QCoreApplication>

#include "app/foundation/settings/AppSettings.h"
#include "app/practice/PracticePlayback.h"
#include "app/practice/PracticeResultStage.h"
#include "app/practice/PracticeSession.h"
#include "app/practice/PracticeSounds.h"
#include "app/speech/RibbonEngine.h"
#include "app/speech/SpeechSettings.h"

namespace quendal {

PracticeBand::PracticeBand(Services services, QObject *parent) : QObject(parent), m_s(services)
{
    // Signals report only later changes, so the constructor ends by pulling the current stage,
    // template, live frames and markers once. Without that a band made in mid-session would stay
    // blank until the next change.
    RibbonEngine *ribbon = m_s.ribbon.get();
    connect(ribbon, &RibbonEngine::templateChanged, this, &PracticeBand::syncTemplate);
    connect(ribbon, &RibbonEngine::liveFramesChanged, this, &PracticeBand::syncLive);
    connect(m_s.session.get(), &PracticeSession::takeChanged, this, &PracticeBand::syncTake);
    connect(m_s.session.get(), &PracticeSession::stageChanged, this, [this] {
        m_view.setLive(m_s.session->stage() == PracticeStage::recording);
        // The hint depends on the stage as well as on the stored flag, so its property has to
        // notify here too.
        emit scrubHintChanged();
    });
    connect(m_s.session.get(), &PracticeSession::scrubEnded, this, &PracticeBand::scrubEnded);
    connect(m_s.result.get(), &PracticeResultStage::selectedSoundChanged, this,
            [this] { m_view.setSelectedMarker(m_s.result->selectedSound()); });
    m_view.setOnTapFrame([this](int frame) { tapBand(frame); });
    m_view.setOnScrub([this](std::optional<int> frame) { scrubBand(frame); });
    m_view.setLive(m_s.session->stage() == PracticeStage::recording);
    syncTemplate();
    syncLive();
    syncTake();
}

PracticeBand::~PracticeBand() = default;

void PracticeBand::syncTemplate() { m_view.setTemplate(m_s.ribbon->currentTemplate()); }

void PracticeBand::syncLive() { m_view.setUserFrames(m_s.ribbon->liveFrames()); }

void PracticeBand::syncTake() { m_view.setMarkers(m_s.session->markers()); }

bool PracticeBand::showsScrubHint() const
{
    return !m_s.settings->value(QString::fromLatin1(kScrubHintKey), false).toBool() &&
           m_s.session->stage() != PracticeStage::recording;
}

// ---- Playhead

std::optional<int> PracticeBand::playheadFrame() const
{
    // The take wins when both report a time. A reference that plays without a template gives no
    // playhead, since its offset is unknown.
    if (!m_s.playback)
        return std::nullopt;
    if (const auto t = m_s.playback->takeTime())
        return PracticeSounds::bandFrame(*t, m_s.ribbon->liveOffset());
    if (const auto t = m_s.playback->referenceTime()) {
        const auto &reference = m_s.ribbon->currentTemplate();
        if (!reference)
            return std::nullopt;
        return PracticeSounds::bandFrame(*t, reference->offsetFrames);
    }
    return std::nullopt;
}

void PracticeBand::refreshPlayhead() { m_view.setPlayheadFrame(playheadFrame()); }

// ---- Tap

void PracticeBand::tapBand(int frame)
{
    // With no sounds, or at any stage but the result, the tap falls through to the reference
    // below.
    const PhoneResults sounds = m_s.result->sounds();
    if (m_s.session->stage() == PracticeStage::result && !sounds.empty()) {
        // Every word's sounds, numbered take-wide as the markers are.
        const std::size_t index = *PracticeSounds::tappedSound(sounds, frame, m_s.ribbon->liveOffset());
        const auto &sound = sounds[index];
        // A sound from 0.40 to 0.52 s is passed on as 0.40 to 0.60. The max keeps the end from
        // falling before the start when a sound's end lies well ahead of its start.
        m_s.result->selectSound(int(index), QString::fromStdString(sound.phoneClass), sound.start,
                                std::max(sound.end + kTapTail, sound.start));
        return;
    }
    const auto &reference = m_s.ribbon->currentTemplate();
    if (!reference)
        return;
    // The last label that starts at or before the frame wins: with starts 5, 12 and 30, frame 20
    // picks the one at 12, and frame 3 picks none and leaves everything as it was.
    const RibbonLabel *label = nullptr;
    for (const RibbonLabel &candidate : reference->labels)
        if (candidate.frame <= frame)
            label = &candidate;
    if (!label)
        return;
    m_s.result->clearSelectedSound();
    const auto explanation = SoundVisuals::explanation(label->phoneClass, m_s.ribbon->language().rawValue().toStdString());
    m_s.session->setSoundHint(explanation ? std::optional(QCoreApplication::translate("Practice", explanation->c_str()))
                                          : std::nullopt);
    // The sound hint is already set by now, so a tap explains the sound even without playback.
    if (!m_s.playback)
        return;
    m_s.playback->stopSystemVoice();
    m_s.playback->stopPlayer();
    const QString text = m_s.session->trimmedText();
    const double from = (reference->offsetFrames + label->frame) * PracticeSounds::kFrameSeconds;
    const double to = (reference->offsetFrames + label->endFrame) * PracticeSounds::kFrameSeconds;
    const double rate = m_s.session->playbackRate();
    // When the reference cannot play the stretch, the system voice speaks the whole text instead.
    if (!m_s.playback->playReferenceStretch(text, from, to, rate))
        m_s.playback->speak(text, rate);
}

// ---- Scrub

void PracticeBand::scrubBand(std::optional<int> frame)
{
    if (!frame) {
        if (m_s.playback)
            m_s.playback->endScrub();
        scrubEnded();
        return;
    }
    // An empty m_scrubFrame marks the first frame of a drag, so this block must run before the
    // assignment below. The source is chosen once here and kept until the drag ends; a change of
    // stage in between does not switch the offset.
    if (!m_scrubFrame) {
        m_scrubsTake = m_s.session->stage() == PracticeStage::result && !m_s.ribbon->liveSamples().empty();
        if (m_s.playback) {
            m_s.playback->stopSystemVoice();
            m_s.playback->stopPlayer();
            m_s.playback->stopReferencePlayback();
            m_s.playback->scrubSamples(m_scrubsTake ? m_s.ribbon->liveSamples() : m_s.ribbon->templateSamples());
        }
        m_s.settings->setValue(QString::fromLatin1(kScrubHintKey), true);
        emit scrubHintChanged();
    }
    m_scrubFrame = frame;
    m_view.setScrubFrame(frame);
    const auto &reference = m_s.ribbon->currentTemplate();
    // Without a template the offset is 0 and the band frame is used as it is.
    const int offset = m_scrubsTake ? m_s.ribbon->liveOffset() : (reference ? reference->offsetFrames : 0);
    if (m_s.playback)
        m_s.playback->scrubTo((*frame + offset) * PracticeSounds::kFrameSeconds);
}

// Runs when the finger lifts and when the session ends the scrub. Clearing m_scrubFrame makes the
// next frame begin a new scrub, which loads its samples again.
void PracticeBand::scrubEnded()
{
    m_scrubFrame.reset();
    m_view.setScrubFrame(std::nullopt);
}

} // namespace quendal
