#pragma once
// The free speech screen's model: the learner holds the record button and speaks; the take is
// measured and judged, dropped when too short, else kept as "<UUID>.wav" with its record in the
// recording store and transcribed on the device. The transcript shows as word chips that play
// the learner's own stretch of each word, and can be corrected. The screen owns its recorder,
// player and transcriber; the store is the app's.
//
//   FreeSpeechModel { id: model; env: view.env }
//   Component.onCompleted: model.appear()
//
// A transcription always writes its own take's record, also when a later take has begun or the
// screen has gone; the screen shows a transcript only while its take is the current one.
#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/stores/SavedRecording.h"
#include "app/freespeech/FreeSpeechEnvironment.h"
#include "app/freespeech/SpeakingTake.h"
#include "app/speech/TranscriberWord.h"

namespace quendal {

class AudioPlayer;
class PackageTranscriber;

class FreeSpeechModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // Set once; the recorder, player and transcriber are made with it.
    Q_PROPERTY(quendal::FreeSpeechEnvironment *env READ env WRITE setEnv NOTIFY envChanged FINAL)
    Q_PROPERTY(QObject *player READ playerObject NOTIFY envChanged FINAL)
    // The take: its stage, verdict, level, recognition notice and errors.
    Q_PROPERTY(quendal::SpeakingTake *take READ take CONSTANT FINAL)

    // The take in memory, for the waveform, and its length in seconds.
    Q_PROPERTY(QList<float> samples READ samples NOTIFY samplesChanged FINAL)
    Q_PROPERTY(double takeDuration READ takeDuration NOTIFY samplesChanged FINAL)
    // The last take's measurement, and whether its verdict shows.
    Q_PROPERTY(QVariantMap measurement READ measurementMap NOTIFY changed FINAL)
    Q_PROPERTY(bool showsQualityBanner READ showsQualityBanner NOTIFY changed FINAL)
    // The take is stored and loaded: the waveform, playback bar and speed picker show.
    Q_PROPERTY(bool hasSaved READ hasSaved NOTIFY changed FINAL)
    // [start, end] of the selected word, or undefined.
    Q_PROPERTY(QVariant selectedSpan READ selectedSpan NOTIFY changed FINAL)
    // One map per word: id, text, selected (WordFlow's chips).
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed FINAL)
    // What the transcript section shows.
    Q_PROPERTY(Transcript transcript READ transcriptCase NOTIFY changed FINAL)
    Q_PROPERTY(bool editing READ editing NOTIFY changed FINAL)
    Q_PROPERTY(QString editedText READ editedText WRITE setEditedText NOTIFY editedTextChanged FINAL)
    Q_PROPERTY(bool editFocused READ editFocused WRITE setEditFocused NOTIFY editFocusedChanged FINAL)
    // The bottom bar's line under the record button.
    Q_PROPERTY(QString status READ status NOTIFY statusChanged FINAL)

public:
    // The transcript section: the transcription under way, the words, recognition not available,
    // nothing heard, or the transcription's error. Capitalised: QML reads enum values only so
    // (FreeSpeechModel.Words).
    enum class Transcript { Recognising, Words, NotAvailable, Nothing, Error };
    Q_ENUM(Transcript)

    explicit FreeSpeechModel(QObject *parent = nullptr);
    ~FreeSpeechModel() override;

    FreeSpeechEnvironment *env() const { return m_env; }
    void setEnv(FreeSpeechEnvironment *env);
    SpeakingTake *take() { return &m_take; }
    AudioPlayer *player() const { return m_player.get(); }
    QObject *playerObject() const;

    QList<float> samples() const;
    double takeDuration() const;
    QVariantMap measurementMap() const;
    bool showsQualityBanner() const;
    const std::optional<SavedRecording> &saved() const { return m_saved; }
    bool hasSaved() const { return m_saved.has_value(); }
    const std::optional<TranscriberWord> &selected() const { return m_selected; }
    QVariant selectedSpan() const;
    QVariantList chips() const;
    Transcript transcriptCase() const;
    bool editing() const { return m_editing; }
    QString editedText() const { return m_editedText; }
    void setEditedText(const QString &text);
    bool editFocused() const { return m_editFocused; }
    void setEditFocused(bool focused);
    QString status() const;

    // The screen is shown: the transcriber finds out its state, the recorder prepares.
    Q_INVOKABLE void appear();
    // The screen goes: a running take is dropped, playback stops.
    Q_INVOKABLE void disappear();
    // The record button's press and release.
    Q_INVOKABLE void startRecording();
    Q_INVOKABLE void finishRecording();
    // Transcribes a stored take and writes the transcript into its record.
    void transcribe(const SavedRecording &record);
    Q_INVOKABLE void retryTranscription();
    // "Correct" / "Done".
    Q_INVOKABLE void toggleEditing();
    Q_INVOKABLE void finishEditing();
    // A tap on the chip of the word at `index`, or on the waveform at `seconds`.
    Q_INVOKABLE void playChip(int index);
    void play(const TranscriberWord &word);
    Q_INVOKABLE void playWord(double seconds);

    static const char kNotSavedLog[];

signals:
    void envChanged();
    void changed();
    void samplesChanged();
    void editedTextChanged();
    void editFocusedChanged();
    void statusChanged();

private:
    PackageTranscriber *transcriber() const { return m_take.transcriber(); }
    // A take that was not too short: shown, kept and transcribed.
    void keepJudgedTake();
    // Writes the take's file and lists it; the record, or none when the file could not be written.
    std::optional<SavedRecording> keepTake();
    void notSaved();
    void followRate();

    QPointer<FreeSpeechEnvironment> m_env;
    // The recorder and the transcriber; a transcription under way holds the latter and writes
    // its take's record even when the screen has gone.
    SpeakingTake m_take;
    std::unique_ptr<AudioPlayer> m_player;
    std::optional<SavedRecording> m_saved;
    std::optional<TranscriberWord> m_selected;
    bool m_editing = false;
    QString m_editedText;
    bool m_editFocused = false;
};

} // namespace quendal
