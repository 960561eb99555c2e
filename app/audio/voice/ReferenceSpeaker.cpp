#include "app/audio/voice/ReferenceSpeaker.h"

#include <stdexcept>
#include <utility>

namespace quendal {

ReferenceSpeaker::ReferenceSpeaker(std::shared_ptr<VoiceCatalog> catalog, QObject *parent)
    : QObject(parent), m_catalog(std::move(catalog))
{
    // Without voices the first word with no recording would have nothing to speak with: refused
    // here, where the wiring is made, not when a learner first reaches such a word.
    if (!m_catalog)
        throw std::invalid_argument("ReferenceSpeaker made without a voice catalog");
}

ReferenceSpeaker::~ReferenceSpeaker() = default;

void ReferenceSpeaker::speak(const QString &text, const std::optional<QString> &ipa, float rate)
{
    stop();
    Utterance utterance = Utterance::make(text, ipa);
    utterance.voice = m_catalog->selectedVoice();
    utterance.rate = utteranceRate(rate);
    setSpeaking(true);
    m_current = utterance.id;
    if (!m_built) {
        m_built = m_catalog->backend().makeSynthesizer();
        // Reports may come from the synthesizer's own threads; they are handled here, on this
        // object's thread, and not at all once the speaker is gone.
        connect(m_built.get(), &SpeechSynthesizer::finished, this, &ReferenceSpeaker::finishUtterance,
                Qt::QueuedConnection);
        connect(m_built.get(), &SpeechSynthesizer::cancelled, this, &ReferenceSpeaker::finishUtterance,
                Qt::QueuedConnection);
    }
    m_built->speak(utterance);
}

void ReferenceSpeaker::stop()
{
    if (m_built && m_built->isSpeaking())
        m_built->stopSpeaking();
    m_current.reset();
    setSpeaking(false);
}

void ReferenceSpeaker::setManagesSession(bool manages)
{
    if (m_managesSession == manages)
        return;
    m_managesSession = manages;
    emit managesSessionChanged();
}

void ReferenceSpeaker::setSpeaking(bool speaking)
{
    if (m_isSpeaking == speaking)
        return;
    m_isSpeaking = speaking;
    emit isSpeakingChanged();
}

void ReferenceSpeaker::finishUtterance(quint64 utteranceId)
{
    if (m_current && *m_current != utteranceId)
        return;
    m_current.reset();
    setSpeaking(false);
}

} // namespace quendal
