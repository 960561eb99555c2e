/*
 * Turns the session's take into what the screen shows, and plays the part of it the learner picks.
 * Texts and states are read from the session on demand, and the shared signal changed tells the
 * screen to read them again; the sound row and the word chips are filled by takeChanged() instead.
 * The chosen sound, word, range and drill live here, with the waiting reference playback, until
 * forget() clears them. On a reset the session emits takeChanged before takeReset, so the refill
 * runs while the old choices are still set.
 */
#include "app/practice/PracticeResultStage.h"

#include <cmath>

#include "app/practice/PracticePlayback.h"
#include "app/practice/PracticeSession.h"
#include "app/practice/PracticeSounds.h"
#include "app/speech/SpeechModels.h"
#include "app/speech/SpeechSettings.h"
#include "app/speech/mic/QualityBannerModel.h"
#include "app/speech/views/SoundRowText.h"
#include "app/speech/views/SyllableSource.h"
#include "core/audio/RecordingQuality.h"

namespace quendal {

namespace {

using Trend = WordProgressStore::Trend;

} // namespace

PracticeResultStage::PracticeResultStage(Services services, LearnLanguage language, QObject *parent)
    : QObject(parent), m_s(std::move(services)), m_language(language), m_words(language)
{
    connect(m_s.session.get(), &PracticeSession::takeChanged, this, &PracticeResultStage::takeChanged);
    connect(m_s.session.get(), &PracticeSession::assessingChanged, this, &PracticeResultStage::changed);
    connect(m_s.session.get(), &PracticeSession::soundHintChanged, this, &PracticeResultStage::changed);
    connect(m_s.session.get(), &PracticeSession::takeReset, this, &PracticeResultStage::forget);
    m_row.setSyllableSource(m_s.syllables);
    m_row.setLanguage(language.rawValue().toStdString());
    m_words.setOnTapWord([this](const PronunciationAssessor::WordResult &word) { selectWord(word); });
    // The session may already hold a take, for which no signal will come, so the row and the chips
    // are filled once here.
    takeChanged();
}

PracticeResultStage::~PracticeResultStage() = default;

void PracticeResultStage::takeChanged()
{
    // Without results the row and the chips get empty lists, so nothing of an earlier take stays
    // in them.
    const auto &results = m_s.session->results();
    m_row.setWordStarts(PracticeSounds::wordStarts(results.value_or(PracticeSounds::WordResults{})));
    m_row.setPhones(sounds());
    m_row.setWord(m_s.session->trimmedText());
    m_words.setResults(results.value_or(PracticeSounds::WordResults{}));
    m_words.setSelected(m_selectedWord);
    emit changed();
}

void PracticeResultStage::forget()
{
    // The waiting reference belongs to a sound of the old take, so it goes together with the
    // selection it would check.
    m_reference.cancel();
    // Noted before the reset below, so that selectedSoundChanged goes out only if a sound was
    // chosen.
    const bool hadSound = m_selectedSound.has_value();
    m_selectedSound.reset();
    m_selectedWord.reset();
    m_selectedRange.reset();
    m_drillRange.reset();
    m_words.setSelected(std::nullopt);
    if (hadSound)
        emit selectedSoundChanged();
    emit changed();
}

// ---- What shows

PracticeResultStage::Content PracticeResultStage::content() const
{
    // The order decides. A refused take shows its quality even when the model is missing too, and
    // a running assessment hides an error or results. An ok take with none of these, such as one
    // without an assessment, shows nothing.
    const PracticeSession &session = *m_s.session;
    if (!session.quality())
        return Content::Nothing;
    if (*session.quality() != RecordingQuality::ok)
        return Content::Quality;
    // A model that is already there is enough, whatever state the store reports.
    if (m_s.models && !m_s.models->state().is(ModelStoreState::Case::ready) && !m_s.models->model())
        return Content::Package;
    if (session.assessing())
        return Content::Assessing;
    if (session.assessError())
        return Content::Error;
    if (session.results())
        return Content::Panel;
    return Content::Nothing;
}

QString PracticeResultStage::quality() const
{
    const auto &quality = m_s.session->quality();
    // The length is passed along, so the name needs no terminating null.
    return quality ? QString::fromLatin1(caseName(*quality).data(), qsizetype(caseName(*quality).size())) : QString();
}

QVariantMap PracticeResultStage::measurement() const
{
    const auto &m = m_s.session->measurement();
    return m ? measurementToVariant(*m) : QVariantMap();
}

QString PracticeResultStage::errorText() const
{
    const auto &error = m_s.session->assessError();
    return error ? tr("The assessment could not run: %1").arg(*error) : QString();
}

QString PracticeResultStage::trendText() const
{
    const auto &trend = m_s.session->trend();
    if (!trend)
        return {};
    switch (*trend) {
    case Trend::first: return tr("First time with this word");
    case Trend::better: return tr("Better than last time");
    case Trend::same: return tr("Same as last time");
    case Trend::worse: return tr("Not as good as last time");
    }
    // Reached only by a value outside the four cases.
    return {};
}

QString PracticeResultStage::trendSymbol() const
{
    const auto &trend = m_s.session->trend();
    if (!trend)
        return {};
    switch (*trend) {
    case Trend::first: return QStringLiteral("sparkles");
    case Trend::better: return QStringLiteral("arrow.up.right");
    case Trend::same: return QStringLiteral("equal");
    case Trend::worse: return QStringLiteral("arrow.down.right");
    }
    return {};
}

PhoneResults PracticeResultStage::sounds() const
{
    const auto &results = m_s.session->results();
    return results ? PracticeSounds::soundList(*results) : PhoneResults{};
}

std::optional<IndexRange> PracticeResultStage::drillCandidate() const { return PracticeSounds::drillRange(sounds()); }

QString PracticeResultStage::drillTitle() const
{
    const auto range = drillCandidate();
    if (!range)
        return {};
    const std::string syllable =
        syllableText(m_s.session->trimmedText().toStdString(), sounds(), *range, m_s.syllables);
    return tr("Practise this syllable: %1").arg(QString::fromStdString(syllable));
}

QString PracticeResultStage::soundHint() const { return m_s.session->soundHint().value_or(QString()); }

bool PracticeResultStage::showsPlayback() const { return m_s.session->saved().has_value(); }

QVariant PracticeResultStage::rangeValue() const
{
    // An invalid QVariant arrives in QML as undefined.
    if (!m_selectedRange)
        return {};
    return QVariantList{m_selectedRange->first, m_selectedRange->second};
}

// ---- Choosing

void PracticeResultStage::selectWord(const PronunciationAssessor::WordResult &word)
{
    m_selectedWord = word.id;
    m_words.setSelected(word.id);
    // The range runs from the first phone's start to the word's end time: 0.5 and 0.9 play seconds
    // 0.5 to 0.9 of the take. A word lacking either is still selected, but nothing plays.
    if (word.phones && !word.phones->empty()) {
        if (const auto end = word.endTime()) {
            m_selectedRange = std::pair(word.phones->front().start, *end);
            if (m_s.playback)
                m_s.playback->playTake(m_selectedRange->first, m_selectedRange->second);
        }
    }
    emit changed();
}

void PracticeResultStage::selectSound(int index, const QString &phoneClass, double start, double end)
{
    // Set before the wait starts, because the delayed step below compares its own index with this
    // one.
    m_selectedSound = index;
    emit selectedSoundChanged();
    const auto explanation = SoundVisuals::explanation(phoneClass.toStdString(), m_language.rawValue().toStdString());
    // A sound without an explanation clears the hint of the one before.
    m_s.session->setSoundHint(explanation ? std::optional(tr(explanation->c_str())) : std::nullopt);
    m_selectedRange = std::pair(start, end);
    emit changed();
    // Selection, hint and range work without playback. Returning here also means the delayed step
    // can use the playback without checking it.
    if (!m_s.playback)
        return;
    m_s.playback->stopSystemVoice();
    m_s.playback->stopReferencePlayback();
    m_s.playback->playTake(start, end);
    // The pause follows the rate of the tap; the reference plays at the rate of its start.
    const double wait = (end - start + kReferenceLead) / m_s.session->playbackRate() + kReferenceGap;
    const QString text = m_s.session->trimmedText();
    // At rate 1 a sound from 1.0 to 1.2 waits (0.2 + 0.24) / 1 + 0.15 = 0.59 s, so 590 ms; at rate
    // 0.5 it waits 1030 ms. The text is captured at the tap.
    m_reference = m_s.scheduler->after(std::chrono::milliseconds(std::llround(wait * 1000)), [this, index, text] {
        if (m_selectedSound != index || m_s.playback->takePlaying())
            return;
        const auto spans = m_s.playback->referenceSpans(text);
        // Sounds are paired by position: index 3 of the take plays span 3 of the reference. The
        // clip may have fewer spans, so index 5 of 5 spans plays nothing.
        if (!spans || index < 0 || std::size_t(index) >= spans->size())
            return;
        const auto [from, to] = (*spans)[std::size_t(index)];
        m_s.playback->playReferenceStretch(text, from, to, m_s.session->playbackRate());
    });
}

void PracticeResultStage::clearSelectedSound()
{
    if (!m_selectedSound)
        return;
    // An empty selection equals no index, so a reference still waiting for the old sound stays
    // silent. The range and the hint are left as they are.
    m_selectedSound.reset();
    emit selectedSoundChanged();
}

void PracticeResultStage::openDrill()
{
    // Worked out anew from the current sounds; without a candidate the call does nothing.
    if (const auto range = drillCandidate())
        openDrill(*range);
}

void PracticeResultStage::openDrill(IndexRange range)
{
    // Stored before either signal, so a receiver that asks for drillRange() already gets the new
    // one.
    m_drillRange = range;
    emit changed();
    emit drillRequested(m_s.session->trimmedText(), sounds(), int(range.lower), int(range.upper));
}

void PracticeResultStage::closeDrill()
{
    // After a reset has dropped the drill, a late dismissal ends here without a signal.
    if (!m_drillRange)
        return;
    m_drillRange.reset();
    emit changed();
}

} // namespace quendal
