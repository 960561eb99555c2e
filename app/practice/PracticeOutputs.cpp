/*
 * Passes the practice screen's sound requests on to four borrowed objects, each of which may be
 * null. A missing one turns a command into nothing and a query into false or no value, so callers
 * need no checks of their own. Where a recorded reference is wanted, the library is asked first,
 * and its refusal is what lets the system voice step in.
 */
#include "app/practice/PracticeOutputs.h"

#include <stdexcept>

#include "app/audio/AudioFile.h"
#include "app/audio/AudioPlayer.h"
#include "app/audio/ReferenceLibrary.h"
#include "app/audio/ScrubPlayer.h"
#include "app/audio/voice/ReferenceSpeaker.h"

namespace quendal {

PracticeOutputs::PracticeOutputs(AudioPlayer *player, ScrubPlayer *scrubber, ReferenceSpeaker *speaker,
                                 ReferenceLibrary *library)
    : m_player(player), m_scrubber(scrubber), m_speaker(speaker), m_library(library)
{
}

void PracticeOutputs::stopPlayer()
{
    if (m_player)
        m_player->stop();
}

void PracticeOutputs::stopSystemVoice()
{
    if (m_speaker)
        m_speaker->stop();
}

void PracticeOutputs::endScrub()
{
    if (m_scrubber)
        m_scrubber->endScrub();
}

void PracticeOutputs::stopReferencePlayback()
{
    if (!m_library)
        return;
    m_library->graph().stop();
    m_library->setIsPlaying(false);
    m_library->stopTicker();
}

void PracticeOutputs::leaveSessionToRecorder()
{
    if (m_library)
        m_library->setManagesSession(false);
    if (m_speaker)
        m_speaker->setManagesSession(false);
}

void PracticeOutputs::playPrompt(const QString &text, double rate)
{
    // The library's answer decides: only when it is missing or returns false does the voice speak,
    // so the two are not started together.
    if (m_library && m_library->play(text.toStdString(), std::nullopt, float(rate)))
        return;
    // Without a recorded reference the system voice speaks; it has no pronunciation hint here.
    if (m_speaker)
        m_speaker->speak(text, std::nullopt, float(rate));
}

bool PracticeOutputs::promptPlaying() const
{
    return (m_library && m_library->isPlaying()) || (m_speaker && m_speaker->isSpeaking());
}

void PracticeOutputs::loadTake(const QString &path)
{
    // Without a player the path is not even read, so a bad file raises no error then.
    if (!m_player)
        return;
    // The file is read before the player is touched; if that throws, the player keeps the file it
    // had.
    auto file = AudioFile::read(path);
    if (!file)
        throw std::runtime_error("take not readable");
    m_player->setFile(std::move(file));
}

void PracticeOutputs::playTake(double from, double to)
{
    if (m_player)
        m_player->play(from, to, false, true);
}

bool PracticeOutputs::takePlaying() const { return m_player && m_player->isPlaying(); }

std::optional<double> PracticeOutputs::takeTime() const
{
    // A time is given only while the take plays. A stopped player yields none, which lets the
    // band's playhead turn to the reference or vanish.
    return m_player && m_player->isPlaying() ? m_player->currentTime() : std::nullopt;
}

std::optional<std::vector<std::pair<double, double>>> PracticeOutputs::referenceSpans(const QString &text) const
{
    const ReferenceClip *clip = m_library ? m_library->clip(text.toStdString()) : nullptr;
    // No clip and a clip without phones both give no value, whereas a clip with an empty phone
    // list gives an empty list.
    if (!clip || !clip->phones)
        return std::nullopt;
    std::vector<std::pair<double, double>> spans;
    for (const ReferencePhoneSpan &span : *clip->phones)
        spans.emplace_back(span.s, span.e);
    return spans;
}

bool PracticeOutputs::playReferenceStretch(const QString &text, double from, double to, double rate)
{
    // False tells the caller that nothing was started, also when there is no library; the band
    // then speaks the text.
    return m_library && m_library->play(text.toStdString(), ReferenceLibrary::Segment{from, to}, float(rate));
}

std::optional<double> PracticeOutputs::referenceTime() const
{
    return m_library && m_library->isPlaying() ? m_library->currentTime() : std::nullopt;
}

void PracticeOutputs::speak(const QString &text, double rate)
{
    if (m_speaker)
        m_speaker->speak(text, std::nullopt, float(rate));
}

void PracticeOutputs::scrubSamples(std::vector<float> samples)
{
    if (m_scrubber)
        m_scrubber->setSamples(std::move(samples));
}

void PracticeOutputs::scrubTo(double seconds)
{
    if (m_scrubber)
        m_scrubber->scrub(seconds);
}

void PracticeOutputs::playReference(const QString &text, double rate)
{
    // The voice stops first because playPrompt leaves it alone when the library plays, and a
    // sentence still being spoken would sound over the recording.
    stopSystemVoice();
    playPrompt(text, rate);
}

bool PracticeOutputs::hasRecordedReference(const QString &text) const
{
    const std::string word = text.toStdString();
    // Either a clip or a voice entry is enough.
    return m_library && (m_library->clip(word) || m_library->voice(word));
}

bool PracticeOutputs::referenceIsSynthetic(const QString &text) const
{
    return m_library && m_library->isSynthetic(text.toStdString());
}

} // namespace quendal
