#pragma once
// The practice screen's result stage: what shows below the band once a take was kept (the
// quality banner, the package notice, the busy row, the failure, or the panel with the take's
// sound row, the trend, the drill button, the sound hint and the word chips) and the playback
// bar's range; choosing a word plays it, choosing a sound plays it and then, unless another sound
// was chosen or the take still plays, the same sound of the recorded reference.
//
// UI thread only. The take's state is the session's; this keeps what was chosen and forgets it
// with the take.
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/time/Scheduler.h"
#include "app/foundation/values/Required.h"
#include "app/speech/views/AssessmentResultModel.h"
#include "app/speech/views/SoundRowModel.h"
#include "core/visuals/SoundVisuals.h"

namespace quendal {

class PracticePlayback;
class PracticeSession;
class SpeechModels;
class SyllableSource;

class PracticeResultStage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The practice screen makes its result stage.")
    Q_PROPERTY(Content content READ content NOTIFY changed FINAL)
    Q_PROPERTY(QString quality READ quality NOTIFY changed FINAL)
    Q_PROPERTY(QVariantMap measurement READ measurement NOTIFY changed FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed FINAL)
    Q_PROPERTY(bool showsSoundRow READ showsSoundRow NOTIFY changed FINAL)
    Q_PROPERTY(QString trendText READ trendText NOTIFY changed FINAL)
    Q_PROPERTY(QString trendSymbol READ trendSymbol NOTIFY changed FINAL)
    // Empty: no drill button.
    Q_PROPERTY(QString drillTitle READ drillTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString soundHint READ soundHint NOTIFY changed FINAL)
    // The take was stored: the playback bar shows.
    Q_PROPERTY(bool showsPlayback READ showsPlayback NOTIFY changed FINAL)
    // [start, end] in seconds for the playback bar, or undefined for the whole take.
    Q_PROPERTY(QVariant range READ rangeValue NOTIFY changed FINAL)
    Q_PROPERTY(quendal::SoundRowModel *soundRow READ soundRow CONSTANT FINAL)
    Q_PROPERTY(quendal::AssessmentResultModel *words READ words CONSTANT FINAL)

public:
    // What the section shows; capitalised: QML reads enum values only so (PracticeResultStage.Panel).
    enum class Content {
        Nothing,
        Quality, // the take was refused: the quality banner
        Package, // the pronunciation model is missing
        Assessing,
        Error,
        Panel,
    };
    Q_ENUM(Content)

    struct Services {
        Required<PracticeSession> session;
        PracticePlayback *playback = nullptr;
        SpeechModels *models = nullptr; // none: no package notice
        std::shared_ptr<Scheduler> scheduler;
        SyllableSource *syllables = nullptr;
    };

    // The pause after a sound of the take before its reference follows, beyond the sound itself.
    static constexpr double kReferenceLead = 0.24;
    static constexpr double kReferenceGap = 0.15;

    // The word chips' hints name sounds by the labels of `language`, the learning language.
    PracticeResultStage(Services services, LearnLanguage language, QObject *parent = nullptr);
    ~PracticeResultStage() override;

    Content content() const;
    QString quality() const;
    QVariantMap measurement() const;
    QString errorText() const;
    bool showsSoundRow() const { return !sounds().empty(); }
    QString trendText() const;
    QString trendSymbol() const;
    QString drillTitle() const;
    QString soundHint() const;
    bool showsPlayback() const;
    SoundRowModel *soundRow() { return &m_row; }
    AssessmentResultModel *words() { return &m_words; }

    // The take's sounds, every word's phones in word order.
    PhoneResults sounds() const;
    std::optional<IndexRange> drillCandidate() const;
    std::optional<int> selectedSound() const { return m_selectedSound; }
    const std::optional<QUuid> &selectedWord() const { return m_selectedWord; }
    const std::optional<std::pair<double, double>> &selectedRange() const { return m_selectedRange; }
    const std::optional<IndexRange> &drillRange() const { return m_drillRange; }

    void selectWord(const PronunciationAssessor::WordResult &word);
    // A sound of the take by its take-wide index, with its span in seconds of the take.
    void selectSound(int index, const QString &phoneClass, double start, double end);
    // A tap on the band's reference outline: no sound of the take is selected.
    void clearSelectedSound();
    // The drill button.
    Q_INVOKABLE void openDrill();
    void openDrill(IndexRange range);
    // The drill was dismissed.
    Q_INVOKABLE void closeDrill();
    // The model store changed: the package notice may come or go.
    void refresh() { emit changed(); }

signals:
    void changed();
    void selectedSoundChanged();
    // The drill of a syllable: the trimmed text, the take's sounds and the syllable's sound range
    // [lower, upper). The screen's host presents the syllable drill for it.
    void drillRequested(const QString &text, const quendal::PhoneResults &phones, int lower, int upper);

private:
    void takeChanged();
    void forget();
    QVariant rangeValue() const;

    Services m_s;
    std::optional<int> m_selectedSound;
    std::optional<QUuid> m_selectedWord;
    std::optional<std::pair<double, double>> m_selectedRange;
    std::optional<IndexRange> m_drillRange;
    ScheduledJob m_reference;
    SoundRowModel m_row;
    LearnLanguage m_language;
    AssessmentResultModel m_words;
};

} // namespace quendal
