#pragma once
// The system voice of one screen or session: speaks a word or sentence for which no recording
// exists. Each owner makes its own speaker and keeps it; the synthesizer is made at the first
// speak and kept. Lives on the user-interface thread.
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <QtQml/qqmlregistration.h>

#include "app/audio/voice/SpeechSynthesizer.h"
#include "app/audio/voice/VoiceCatalog.h"

namespace quendal {

class ReferenceSpeaker final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen makes its own speaker.")
    Q_PROPERTY(bool isSpeaking READ isSpeaking NOTIFY isSpeakingChanged)
    Q_PROPERTY(bool managesSession READ managesSession WRITE setManagesSession NOTIFY managesSessionChanged)
public:
    // Throws std::invalid_argument for a null catalog.
    explicit ReferenceSpeaker(std::shared_ptr<VoiceCatalog> catalog, QObject *parent = nullptr);
    ~ReferenceSpeaker() override;

    // Stops whatever this speaker is saying and speaks the text with the selected voice, by
    // the IPA when one is given, at the utterance rate for the requested playback rate.
    void speak(const QString &text, const std::optional<QString> &ipa = std::nullopt, float rate = 1.0F);
    // Stops at once.
    void stop();

    bool isSpeaking() const { return m_isSpeaking; }
    // Whether speak() sets up the audio output session itself; owners that record turn it off.
    // This platform has no shared session to set up, so it only records the owner's wish.
    bool managesSession() const { return m_managesSession; }
    void setManagesSession(bool manages);

signals:
    void isSpeakingChanged();
    void managesSessionChanged();

private:
    void setSpeaking(bool speaking);
    // A finished or cancelled utterance: ends the speaking state only when it is the current
    // one (or none is current), so the late cancellation of a replaced utterance changes nothing.
    void finishUtterance(quint64 utteranceId);

    std::shared_ptr<VoiceCatalog> m_catalog;
    std::unique_ptr<SpeechSynthesizer> m_built;
    std::optional<quint64> m_current;
    bool m_isSpeaking = false;
    bool m_managesSession = true;
};

} // namespace quendal
