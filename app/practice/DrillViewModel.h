#pragma once
// The syllable drill sheet's view model: the word's sounds with the syllable marked, the written
// syllable, the hint for the sound in focus, the status of the current try, the sounds of the
// last take and "Again". The try itself is a DrillSession. SyllableDrillView.qml lays it out.
//
// The result stage opens it for the syllable the learner chose, with the practised text, all
// phones of its result (every word, in order) and the syllable's phone indices:
//   C++:  drill->open(text, phones, IndexRange{2, 5});
//   QML:  SyllableDrillView { env: tab.env; practice: practiceModel; lower: 2; upper: 5; onDone: … }
#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/practice/DrillSession.h"
#include "app/speech/views/SoundRowModel.h"
#include "app/words/WordsEnvironment.h"

namespace quendal {

class ModelStore;
class SpeechRenderer;
struct PracticeDevices;
struct SpeechPackage;
class AudioDevices;

class DrillViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The services a drill opened from QML runs with; none: it opens nothing.
    Q_PROPERTY(quendal::WordsEnvironment *env MEMBER m_env NOTIFY envChanged FINAL)
    Q_PROPERTY(bool opened READ opened NOTIFY openedChanged)
    Q_PROPERTY(QString word READ word NOTIFY openedChanged)
    Q_PROPERTY(QString syllable READ syllable NOTIFY syllableChanged)
    // The advice for the flagged sound in focus; empty when there is none.
    Q_PROPERTY(QString hint READ hint NOTIFY openedChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString stateText READ stateText NOTIFY stateChanged)
    Q_PROPERTY(QString stateSymbol READ stateSymbol NOTIFY stateChanged)
    Q_PROPERTY(Tone stateTone READ stateTone NOTIFY stateChanged)
    Q_PROPERTY(bool listening READ listening NOTIFY stateChanged)
    Q_PROPERTY(bool canTryAgain READ canTryAgain NOTIFY stateChanged)
    // 0 … 1, smoothed: the ring around the microphone while listening.
    Q_PROPERTY(double micLevel READ micLevel NOTIFY micLevelChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    // The whole word with the syllable highlighted, and the last take's sounds.
    Q_PROPERTY(quendal::SoundRowModel *wordRow READ wordRow CONSTANT)
    Q_PROPERTY(quendal::SoundRowModel *resultRow READ resultRow CONSTANT)

public:
    // The try's state (DrillState, in its order) as the view reads it; capitalised: QML reads
    // enum values only so (DrillViewModel.Listening).
    enum class State {
        Closed, // nothing opened
        Preparing,
        Playing,
        Listening,
        Assessing,
        Failed,
        PoorTake,
        Passed,
        NotYet,
    };
    Q_ENUM(State)
    // The colour role of the status line (DrillTone, in its order).
    enum class Tone { Secondary, Accent, Warning, Success };
    Q_ENUM(Tone)

    // What a drill runs with; open(text, …) makes the app's, tests hand in fakes.
    struct Setup {
        DrillSession::Services session;
        SyllableSource *syllables = nullptr; // none: the phones' letters
    };

    explicit DrillViewModel(QObject *parent = nullptr);
    ~DrillViewModel() override;

    // Opens the drill of `syllable` of the practised text over env's services and starts the
    // first try; nothing without env, or when the syllable is empty or reaches past `phones`.
    void open(const QString &text, PhoneResults phones, IndexRange syllable);
    void open(Setup setup, const QString &text, PhoneResults phones, IndexRange syllable);
    // The app's drill over `package` (without speech models the check cannot run): devices made
    // from `devices` that this view model owns, the package's reference library and speech models.
    Setup appSetup(const SpeechPackage &package, AudioDevices &devices);
    // From QML: the practice screen's current text and result (a PracticeViewModel), all its
    // words' phones in order. Nothing when it holds no result or the range does not fit it.
    Q_INVOKABLE void openTake(QObject *practice, int lower, int upper);

    DrillSession *session() const { return m_session.get(); }
    bool opened() const { return m_session != nullptr; }
    QString word() const;
    const QString &syllable() const { return m_syllable; }
    QString hint() const;
    State state() const;
    QString stateText() const;
    QString stateSymbol() const;
    Tone stateTone() const;
    bool listening() const;
    bool canTryAgain() const;
    double micLevel() const { return m_session ? m_session->micLevel() : 0; }
    bool hasResult() const { return m_session && m_session->result().has_value(); }
    SoundRowModel *wordRow() { return &m_wordRow; }
    SoundRowModel *resultRow() { return &m_resultRow; }

    // "Again".
    Q_INVOKABLE void tryAgain();
    // The sheet goes ("Done", "Now the whole word" or closed otherwise).
    Q_INVOKABLE void disappear();

signals:
    void envChanged();
    void openedChanged();
    void syllableChanged();
    void stateChanged();
    void micLevelChanged();
    void resultChanged();
    // The syllable passed: the success feedback (haptics are no-ops on this platform).
    void succeeded();

private:
    void updateSyllable();

    QPointer<WordsEnvironment> m_env;
    std::unique_ptr<PracticeDevices> m_devices;
    std::unique_ptr<SpeechRenderer> m_renderer;
    std::unique_ptr<DrillSession> m_session;
    QPointer<SyllableSource> m_syllables;
    QMetaObject::Connection m_syllablesReady;
    QString m_syllable;
    SoundRowModel m_wordRow;
    SoundRowModel m_resultRow;
};

} // namespace quendal
