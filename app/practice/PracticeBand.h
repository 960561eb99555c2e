#pragma once
// The practice screen's voice band: the reference outline and the learner's ribbon with the
// verdict markers, the selected sound and a playhead following the take or the reference; a tap
// selects a sound of the take (after an assessment) or plays the stretch of the reference under
// the finger, a drag scrubs through the take or the reference, and a hint teaches dragging until
// the first scrub.
//
// UI thread only. The band's view (VoiceRibbonModel) is fed from the ribbon engine, the session
// and the result stage; the owner calls refreshPlayhead() when the take or the reference move.
#include <optional>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/values/Required.h"
#include "app/speech/views/VoiceRibbonModel.h"

namespace quendal {

class AppSettings;
class PracticePlayback;
class PracticeResultStage;
class PracticeSession;
class RibbonEngine;

class PracticeBand : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The practice screen makes its band.")
    Q_PROPERTY(quendal::VoiceRibbonModel *view READ view CONSTANT FINAL)
    Q_PROPERTY(bool showsScrubHint READ showsScrubHint NOTIFY scrubHintChanged FINAL)

public:
    struct Services {
        Required<PracticeSession> session;
        Required<PracticeResultStage> result;
        Required<RibbonEngine> ribbon;
        // Where the hint is retired after the first scrub.
        Required<AppSettings> settings;
        PracticePlayback *playback = nullptr; // none: no scrubbing sound
    };

    static constexpr const char *kScrubHintKey = "didShowScrubHint";
    // A tapped sound of the take plays this much past its last frame.
    static constexpr double kTapTail = 0.08;

    explicit PracticeBand(Services services, QObject *parent = nullptr);
    ~PracticeBand() override;

    VoiceRibbonModel *view() { return &m_view; }
    bool showsScrubHint() const;
    std::optional<int> scrubFrame() const { return m_scrubFrame; }

    // The band frame of what plays now: the take in live frames, else the reference in template frames.
    std::optional<int> playheadFrame() const;
    void refreshPlayhead();

    void tapBand(int frame);
    // A frame under the finger, or none once it was lifted.
    void scrubBand(std::optional<int> frame);

signals:
    void scrubHintChanged();

private:
    void syncTemplate();
    void syncLive();
    void syncTake();
    void scrubEnded();

    Services m_s;
    VoiceRibbonModel m_view;
    std::optional<int> m_scrubFrame;
    // The running scrub plays the take (else the reference); chosen when it began.
    bool m_scrubsTake = false;
};

} // namespace quendal
