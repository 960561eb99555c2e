/*
 * Drives the free speech screen from a recorded take to a corrected transcript. setEnv() opens the
 * take and makes the player the later steps use. finishRecording() has the take judged, then
 * keepJudgedTake() writes and lists the recording, loads it into the player and, if the recogniser
 * is ready, passes it to transcribe(). m_saved ties the steps together: it is the record on show,
 * and transcripts and corrections go both to it and to the store. A transcription may finish after
 * the screen is gone, so its callback holds guarded pointers.
 */
#include "app/freespeech/FreeSpeechModel.h"

#include "app/audio/AudioDevices.h"
#include "app/audio/AudioFile.h"
#include "app/audio/AudioPlayer.h"
#include "app/audio/AudioRecorder.h"
#include "app/foundation/errors/ErrorMapping.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/time/AppTime.h"
#include "app/freespeech/FreeSpeechRecords.h"
#include "app/speech/PackageTranscriber.h"
#include "app/speech/SpeechSettings.h"
#include "app/speech/mic/QualityBannerModel.h"
#include "core/layout/WordFlow.h"

namespace quendal {

const char FreeSpeechModel::kNotSavedLog[] = "free speech recording not saved: ";

FreeSpeechModel::FreeSpeechModel(QObject *parent) : QObject(parent)
{
    connect(&m_take, &SpeakingTake::changed, this, &FreeSpeechModel::changed);
    connect(&m_take, &SpeakingTake::statusChanged, this, &FreeSpeechModel::statusChanged);
    connect(&m_take, &SpeakingTake::samplesChanged, this, &FreeSpeechModel::samplesChanged);
}

FreeSpeechModel::~FreeSpeechModel()
{
    // The take drops a take under way after this screen is gone: nothing of it reaches the screen.
    disconnect(&m_take, nullptr, this, nullptr);
    // A running transcription shares the transcriber and can keep it alive past this model, so its
    // signals are cut as well.
    if (m_take.transcriber())
        disconnect(m_take.transcriber(), nullptr, this, nullptr);
}

void FreeSpeechModel::setEnv(FreeSpeechEnvironment *env)
{
    // The first environment stays: a second call would open the take again and double the
    // connections below.
    if (!env || m_env)
        return;
    m_env = env;
    // Opened before the connections below, which need the take's transcriber.
    m_take.open(*env, env->makeRecognizer());
    m_player = std::make_unique<AudioPlayer>(env->devices().output(), AppTime::scheduler());
    // The transcript shows the words as they come.
    for (auto signal : {&PackageTranscriber::wordsChanged, &PackageTranscriber::isTranscribingChanged})
        connect(m_take.transcriber(), signal, this, &FreeSpeechModel::changed);
    connect(&env->speechSettings(), &SpeechSettings::playbackRateChanged, this, &FreeSpeechModel::followRate);
    followRate();
    emit envChanged();
    emit changed();
}

QObject *FreeSpeechModel::playerObject() const { return m_player.get(); }

void FreeSpeechModel::followRate()
{
    if (m_player && m_env)
        m_player->setRate(float(m_env->speechSettings().playbackRate()));
}

// ---- What the screen shows

QList<float> FreeSpeechModel::samples() const
{
    if (!m_take.recorder())
        return {};
    const std::vector<float> &take = m_take.recorder()->samples();
    return QList<float>(take.begin(), take.end());
}

double FreeSpeechModel::takeDuration() const
{
    return m_take.recorder() ? double(m_take.recorder()->samples().size()) / AudioRecorder::kSampleRate : 0;
}

QVariantMap FreeSpeechModel::measurementMap() const
{
    return m_take.measurement() ? measurementToVariant(*m_take.measurement()) : QVariantMap();
}

bool FreeSpeechModel::showsQualityBanner() const
{
    return m_take.stage() == SpeakingStage::result && m_take.quality() && *m_take.quality() != RecordingQuality::ok;
}

QVariant FreeSpeechModel::selectedSpan() const
{
    if (!m_selected)
        return {};
    return QVariantList{m_selected->start, m_selected->end};
}

QVariantList FreeSpeechModel::chips() const
{
    if (!transcriber())
        return {};
    std::vector<WordFlow::Word> words;
    // Ids are written without braces here and for the selection below; the two forms must match
    // for a chip to be found selected.
    for (const TranscriberWord &word : transcriber()->words())
        words.push_back({word.id.toString(QUuid::WithoutBraces).toStdString(), word.text.toStdString()});
    std::optional<std::string> selected;
    if (m_selected)
        selected = m_selected->id.toString(QUuid::WithoutBraces).toStdString();
    QVariantList out;
    for (const WordFlow::Chip &chip : WordFlow::chips(words, selected))
        out.append(QVariantMap{{QStringLiteral("id"), QString::fromStdString(chip.id)},
                               {QStringLiteral("text"), QString::fromStdString(chip.text)},
                               {QStringLiteral("selected"), chip.selected}});
    return out;
}

// The order of the tests decides: a running transcription hides words already there, and words
// hide an error. Nothing means the recogniser is ready but there are no words and no error.
FreeSpeechModel::Transcript FreeSpeechModel::transcriptCase() const
{
    if (!transcriber())
        return Transcript::NotAvailable;
    if (transcriber()->isTranscribing())
        return Transcript::Recognising;
    if (!transcriber()->words().empty())
        return Transcript::Words;
    if (transcriber()->lastError())
        return Transcript::Error;
    return transcriber()->state().is(TranscriberState::Case::ready) ? Transcript::Nothing : Transcript::NotAvailable;
}

void FreeSpeechModel::setEditedText(const QString &text)
{
    if (text == m_editedText)
        return;
    m_editedText = text;
    emit editedTextChanged();
}

void FreeSpeechModel::setEditFocused(bool focused)
{
    if (focused == m_editFocused)
        return;
    m_editFocused = focused;
    emit editFocusedChanged();
}

QString FreeSpeechModel::status() const { return m_take.status(tr("Hold to record"), tr("Hold to record again")); }

// ---- Appearing and going

void FreeSpeechModel::appear() { m_take.appear(); }

void FreeSpeechModel::disappear()
{
    m_take.drop();
    if (m_player)
        m_player->stop();
}

// ---- A take

void FreeSpeechModel::startRecording()
{
    if (!m_take.canStart())
        return;
    m_player->stop();
    // Forgetting the old record also keeps its late transcription off the screen, since the
    // callback in transcribe() compares ids with m_saved. The store still receives that
    // transcript.
    m_saved.reset();
    m_selected.reset();
    m_editing = false;
    m_take.start();
}

void FreeSpeechModel::finishRecording()
{
    // Free speech has no text of its own.
    m_take.finish(QString(), [self = QPointer(this)] {
        if (self)
            self->keepJudgedTake();
    });
}

void FreeSpeechModel::keepJudgedTake()
{
    // Whatever the verdict: a quiet, loud, noisy or speechless take is kept and transcribed too.
    m_take.setStage(SpeakingStage::result);
    // When this fails, keepTake() has already logged it and told the screen, and the result stage
    // stays on show.
    const std::optional<SavedRecording> record = keepTake();
    if (!record)
        return;
    m_saved = record;
    emit changed();
    m_player->stop();
    try {
        m_player->setFile(AudioFile::read(m_env->recordings().filePath(*record)));
    } catch (...) {
        // The record stays listed with its file; only this screen cannot play it.
        notSaved();
        return;
    }
    // With a recogniser that is not ready the recording stays listed without a transcript;
    // retryTranscription() can ask for one later.
    if (transcriber()->state().is(TranscriberState::Case::ready))
        transcribe(*record);
}

std::optional<SavedRecording> FreeSpeechModel::keepTake()
{
    RecordingStore &store = m_env->recordings();
    // Reads the measurement and the quality unchecked, so this may run only once the take has been
    // judged.
    const SavedRecording record =
        FreeSpeechRecords::newTake(*m_take.measurement(), *m_take.quality(), AppTime::clock().now());
    // The file is written before the record is listed, so a failed write leaves no entry pointing
    // to a missing recording.
    try {
        m_take.recorder()->write(store.filePath(record));
    } catch (...) {
        notSaved();
        return std::nullopt;
    }
    store.addNewest(record);
    return record;
}

void FreeSpeechModel::notSaved()
{
    // Reads the exception being handled, so notSaved() must be called from inside a catch block.
    const ErrorForm form = ErrorMapping::formOf(std::current_exception());
    Log::error(Log::Area::store, QString::fromLatin1(kNotSavedLog) + form.domain + QLatin1Char(' ') + QString::number(form.code));
    // Without a saved record, retryTranscription() does nothing and finishEditing() changes the
    // words on screen but not the store.
    m_saved.reset();
    emit changed();
}

void FreeSpeechModel::transcribe(const SavedRecording &record)
{
    if (!m_env)
        return;
    QPointer<RecordingStore> store(&m_env->recordings());
    const QPointer self(this);
    // The transcriber lives on with its transcription when the screen goes first.
    transcriber()->transcribe(store->filePath(record), [self, store, record, keep = m_take.sharedTranscriber()](
                                                           const Transcription &result) {
        // A failed transcription leaves the stored record as it was.
        if (result.error)
            return;
        SavedRecording own = record;
        FreeSpeechRecords::setTranscript(own, result.words);
        // The store is updated even when the screen has closed or moved on to another take; only
        // the store itself must still exist.
        if (store)
            store->update(own);
        // A later take has begun: the screen stays with it.
        if (self && self->m_saved && self->m_saved->id == own.id) {
            self->m_saved = own;
            emit self->changed();
        }
    });
}

void FreeSpeechModel::retryTranscription()
{
    if (m_saved)
        transcribe(*m_saved);
}

// ---- The transcript

void FreeSpeechModel::toggleEditing()
{
    if (m_editing) {
        finishEditing();
        return;
    }
    if (!transcriber())
        return;
    // The text is in place before editing is announced, and the focus is asked for last, once the
    // screen has heard of the change.
    setEditedText(FreeSpeechRecords::joined(transcriber()->words()));
    m_editing = true;
    emit changed();
    setEditFocused(true);
}

void FreeSpeechModel::finishEditing()
{
    // Makes a repeated call harmless: the correction is applied and stored once per edit.
    if (!m_editing)
        return;
    m_editing = false;
    const QStringList texts = FreeSpeechRecords::wordTexts(m_editedText);
    // An equal count is read as new texts for the same words, matched by position. Three words
    // edited into three texts keep the selection; edited into four, the whole list is replaced and
    // the selection cleared, as its word can no longer be matched.
    if (std::size_t(texts.size()) == transcriber()->words().size()) {
        transcriber()->retext(texts);
        // The selection keeps its word, with the new text.
        if (m_selected)
            for (const TranscriberWord &word : transcriber()->words())
                if (word.id == m_selected->id)
                    m_selected = word;
    } else {
        transcriber()->setWords(texts);
        m_selected.reset();
    }
    if (m_saved) {
        SavedRecording corrected = *m_saved;
        // Taken from the transcriber after the edit, so the stored transcript and the words on
        // screen agree.
        FreeSpeechRecords::setTranscript(corrected, transcriber()->words());
        m_env->recordings().update(corrected);
        m_saved = corrected;
    }
    emit changed();
}

// ---- Playing words

void FreeSpeechModel::playChip(int index)
{
    // A negative index is refused before the cast to an unsigned type would turn it into a huge
    // one.
    if (!transcriber() || index < 0 || std::size_t(index) >= transcriber()->words().size())
        return;
    play(transcriber()->words()[std::size_t(index)]);
}

void FreeSpeechModel::play(const TranscriberWord &word)
{
    if (!m_player)
        return;
    m_selected = word;
    emit changed();
    m_player->play(word.start, word.end, false, true);
}

void FreeSpeechModel::playWord(double seconds)
{
    if (!transcriber())
        return;
    // Both ends count as inside and the first match wins: with words at 0.5 to 1.0 and 1.0 to 1.4,
    // a time of 1.0 plays the first. A time in a pause between words plays nothing and leaves the
    // selection alone.
    for (const TranscriberWord &word : transcriber()->words())
        if (word.start <= seconds && seconds <= word.end) {
            play(word);
            return;
        }
}

} // namespace quendal
