#pragma once
// A speaking screen's hold-to-record take: the screen's speaking turn (its microphone, the hold,
// the quality gate) and its own transcriber, where the screen stands, and the last take's
// measurement and verdict. It takes the steps the free speech and spelling practice screens take
// alike: getting ready when shown, dropping a take under way when gone, starting a take, and
// ending it through the turn's gate. What a screen does with a take that is not too short stays
// the screen's. The screen owns it and publishes it to its view for what both screens show alike.
//
//   m_take.open(*env, env->makeRecognizer());              // the screen's model
//   m_take.finish(text, [self] { self->keep(); });          // judged, not too short
//   LevelMeter { levelDBFS: speech.take.levelDBFS }        // the screen's view
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/freespeech/SpeakingStage.h"
#include "core/audio/AudioMeasurement.h"
#include "core/audio/RecordingQuality.h"

namespace quendal {

class AudioRecorder;
class FreeSpeechEnvironment;
class PackageTranscriber;
class SpeakingTurn;
class SpeakingTurnSettings;
class SpeechRecognizer;

class SpeakingTake : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a speaking screen's model")

    Q_PROPERTY(Stage stage READ stageValue NOTIFY changed FINAL)
    Q_PROPERTY(QObject *recorder READ recorderObject NOTIFY opened FINAL)
    // The recorder's live level and peak, for the level meter.
    Q_PROPERTY(double levelDBFS READ levelDBFS NOTIFY levelChanged FINAL)
    Q_PROPERTY(double peakDBFS READ peakDBFS NOTIFY levelChanged FINAL)
    // The last take's verdict, "" before one.
    Q_PROPERTY(QString quality READ qualityName NOTIFY changed FINAL)
    Q_PROPERTY(bool tooShort READ tooShort NOTIFY changed FINAL)
    // The recognition notice.
    Q_PROPERTY(Notice notice READ notice NOTIFY changed FINAL)
    Q_PROPERTY(double downloadFraction READ downloadFraction NOTIFY changed FINAL)
    Q_PROPERTY(QVariant noticeError READ noticeError NOTIFY changed FINAL)
    Q_PROPERTY(QVariant transcriptionError READ transcriptionError NOTIFY changed FINAL)
    // The recorder's error card (microphone denied or failed), or undefined.
    Q_PROPERTY(QVariant recorderError READ recorderError NOTIFY changed FINAL)
    Q_PROPERTY(QString languageName READ languageName NOTIFY opened FINAL)

public:
    // The stage as the view reads it; capitalised: QML reads enum values only so
    // (SpeakingTake.Recording).
    enum class Stage { Ready, Recording, Checking, Result };
    Q_ENUM(Stage)
    // What the screen says about speech recognition before a take: nothing (ready, or not known
    // yet), the download offered, its progress, its failure, or no recognition for the language.
    enum class Notice { None, NeedsDownload, Downloading, Failed, Unsupported };
    Q_ENUM(Notice)

    explicit SpeakingTake(QObject *parent = nullptr);
    // A take under way is dropped.
    ~SpeakingTake() override;

    // What these screens ask of their speaking turn.
    static SpeakingTurnSettings turnSettings();

    // Makes the speaking turn and a transcriber running `recognizer`; once.
    void open(const FreeSpeechEnvironment &env, std::shared_ptr<SpeechRecognizer> recognizer);
    bool isOpen() const { return m_turn != nullptr; }
    // Null before open.
    SpeakingTurn *turn() const { return m_turn.get(); }
    AudioRecorder *recorder() const;
    QObject *recorderObject() const;
    PackageTranscriber *transcriber() const { return m_transcriber.get(); }
    // For a transcription to hold: it ends, and lands, also after the screen has gone.
    std::shared_ptr<PackageTranscriber> sharedTranscriber() const { return m_transcriber; }

    SpeakingStage stage() const { return m_stage; }
    Stage stageValue() const { return Stage(int(m_stage)); }
    void setStage(SpeakingStage stage);
    bool isRecording() const;
    const std::optional<AudioMeasurement> &measurement() const { return m_measurement; }
    const std::optional<RecordingQuality> &quality() const { return m_quality; }
    // Forgets the last take's measurement and verdict.
    void forget();

    // ---- What the screen shows
    // The verdict's name, "" before one.
    QString qualityName() const;
    bool tooShort() const { return m_quality == RecordingQuality::tooShort; }
    double levelDBFS() const;
    double peakDBFS() const;
    // The record bar's line: the seconds held while recording, `again` after a take, else `first`.
    QString status(const QString &first, const QString &again) const;
    Notice notice() const;
    double downloadFraction() const;
    // The failed download's error (the speech-assets error when the transcriber holds none), or undefined.
    QVariant noticeError() const;
    QVariant transcriptionError() const;
    QVariant recorderError() const;
    QString languageName() const;

    // ---- The steps
    // The screen is shown: the transcriber finds out its state, the recorder prepares.
    void appear();
    // The screen goes: a take under way is dropped and the screen is ready again.
    void drop();
    // A press starts a take: open, and none under way.
    bool canStart() const;
    // Forgets the last take and starts a hold; the stage follows once the microphone records.
    void start();
    // Ends the take under way (`text` names it in the log) and has the turn's gate judge it. A
    // take too short is dropped and the screen is ready again; any other verdict is in quality()
    // and measurement() when `judged` runs. Nothing while no take is recording.
    void finish(const QString &text, std::function<void()> judged);
    Q_INVOKABLE void downloadAssets();

signals:
    // The recorder and the transcriber are made.
    void opened();
    // The stage, the verdict, the recorder's or the transcriber's state, or an error.
    void changed();
    void statusChanged();
    void levelChanged();
    void samplesChanged();

private:
    void followTurn();
    void takeVerdict(bool passed, const std::function<void()> &judged);

    std::unique_ptr<SpeakingTurn> m_turn;
    std::shared_ptr<PackageTranscriber> m_transcriber;
    std::optional<LearnLanguage> m_language;
    SpeakingStage m_stage = SpeakingStage::ready;
    std::optional<AudioMeasurement> m_measurement;
    std::optional<RecordingQuality> m_quality;
};

} // namespace quendal
