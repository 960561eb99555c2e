#pragma once
// Dialog practice: a conversation played line by line, the learner speaking the lines of the
// second person ("B"). Partner lines are played 0.3 s after they become current; a learner line
// is listened for through the screen's lesson microphone, checked sound by sound, given one
// retry after a flagged or incomplete outcome, and then armed ("Next" goes on after 1.6 s).
// Each outcome stays with the line it was asked for: only an outcome of the current line may
// arm it. Silent mode plays every line like a partner line. Stores nothing; the final "Next"
// emits finished(). UI thread only.
//
//   DialogModel { id: dialog; dialogId: "kennenlernen"; silent: runner.silent }   // open()
#include <chrono>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/exercises/ExerciseServices.h"
#include "app/exercises/JobSlot.h"
#include "app/foundation/lists/RecordListModel.h"
#include "app/lessons/LearnEnvironment.h"
#include "core/content/Dialog.h"

namespace quendal {

class SoundRowModel;

class DialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The Learn tab's environment, which open() takes the services from; without one open() opens nothing.
    Q_PROPERTY(quendal::LearnEnvironment *env MEMBER m_env NOTIFY envChanged FINAL)
    // Input of open(): the dialog to load from the content store.
    Q_PROPERTY(QString dialogId MEMBER m_dialogId NOTIFY dialogIdChanged FINAL)
    // The learner does not speak: every line is played.
    Q_PROPERTY(bool silent READ silent WRITE setSilent NOTIFY silentChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY dialogChanged FINAL)
    Q_PROPERTY(QString scene READ scene NOTIFY dialogChanged FINAL)
    Q_PROPERTY(QString partnerName READ partnerName NOTIFY dialogChanged FINAL)
    Q_PROPERTY(QString learnerName READ learnerName NOTIFY dialogChanged FINAL)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY dialogChanged FINAL)
    // The lines shown so far. Rows: position, learner, name, text, hint (shown only while the
    // current learner line has no outcome), current, hasOutcome, outcomeMessage, outcomeTone
    // (a palette colour name) and sounds (the outcome's SoundRowModel).
    Q_PROPERTY(quendal::RecordListModel *lines READ lines CONSTANT FINAL)
    Q_PROPERTY(int index READ index NOTIFY lineChanged FINAL)
    // Past the last line: the done card and the final "Next".
    Q_PROPERTY(bool done READ done NOTIFY lineChanged FINAL)
    // The current line is the learner's, spoken: the microphone dock carries "Next".
    Q_PROPERTY(bool dockShown READ dockShown NOTIFY lineChanged FINAL)
    Q_PROPERTY(QString dockWord READ dockWord NOTIFY lineChanged FINAL)
    Q_PROPERTY(bool armed READ armed NOTIFY armedChanged FINAL)
    Q_PROPERTY(double advanceSeconds READ advanceSeconds NOTIFY lineChanged FINAL)
    // The step button's title: "Skip" while the learner's line waits to be said and judged (a tap
    // leaves it unchecked, the learner's choice), "Next" once the line is finished.
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY nextTitleChanged FINAL)
    Q_PROPERTY(quendal::LessonMic *mic READ micObject NOTIFY dialogChanged FINAL)
    // The package store (a ModelStore) for the dock's status; may be null.
    Q_PROPERTY(QObject *modelStore READ modelStoreObject NOTIFY dialogChanged FINAL)

public:
    static constexpr std::chrono::milliseconds kLineLead{300};
    static constexpr std::chrono::milliseconds kListenLead{200};
    static constexpr std::chrono::milliseconds kRetryLead{900};
    static constexpr std::chrono::milliseconds kVoiceCap{10000};
    static constexpr std::chrono::milliseconds kAdvancePlayed{1200};
    static constexpr std::chrono::milliseconds kAdvanceSpoken{1600};

    static QString incompleteMessage() { return QStringLiteral("That did not sound like the whole sentence."); }
    // "One sound stood out. Listen and try again.", counting the sounds.
    static QString flaggedMessage(std::size_t flagged = 1);
    static QString rightMessage() { return QStringLiteral("Sounded right!"); }
    static QString failedNote() { return QStringLiteral("Next line in a moment – hold the button to stay."); }
    static QString rightNote() { return QStringLiteral("Sounded right! Next line in a moment – hold the button to stay."); }

    explicit DialogModel(QObject *parent = nullptr);
    ~DialogModel() override;

    // From QML: the environment's services and the dialog `dialogId`; nothing when it cannot be loaded.
    Q_INVOKABLE void open();
    void open(ExerciseServices services, Dialog dialog);

    bool silent() const { return m_silent; }
    void setSilent(bool silent);
    QString title() const;
    QString scene() const;
    QString partnerName() const;
    QString learnerName() const;
    bool rightToLeft() const { return m_rightToLeft; }
    RecordListModel *lines() { return &m_rows; }
    int index() const { return m_index; }
    int count() const { return m_dialog ? int(m_dialog->lines.size()) : 0; }
    bool done() const { return m_dialog && m_index >= count(); }
    bool dockShown() const;
    QString dockWord() const;
    bool armed() const { return m_armed; }
    double advanceSeconds() const;
    QString nextTitle() const;
    LessonMic &mic() const { return *m_mic; }
    // The outcome kept with a line, and the extra tries it was given.
    const std::optional<SpeakOutcome> &outcome(int line) const;
    int tries(int line) const;

    // The screen comes into view: warms the microphone (unless silent) and starts the current
    // line over.
    Q_INVOKABLE void appear();
    // The screen goes away: the job, the clip, the voice and the microphone stop.
    Q_INVOKABLE void disappear();
    // The play button of a partner line, "Hear the model" on a learner line.
    Q_INVOKABLE void hear(int line);
    // "Next" (tap or by itself).
    Q_INVOKABLE void advance();
    // The final "Next".
    Q_INVOKABLE void close();
    // The dock's microphone key for the current line.
    Q_INVOKABLE void micTap();
    Q_INVOKABLE void micPress();
    Q_INVOKABLE void micRelease();
    Q_INVOKABLE void micModeChanged();

    // An outcome of a check on `line`, from automatic listening or from the dock.
    void handleOutcome(const SpeakOutcome &outcome, int line);

signals:
    void envChanged();
    void dialogIdChanged();
    void silentChanged();
    void dialogChanged();
    void lineChanged();
    void armedChanged();
    // The line or its being finished changed.
    void nextTitleChanged();
    // The final "Next": the block is complete. Nothing about the result is passed on.
    void finished();

private:
    struct LineState {
        std::optional<SpeakOutcome> outcome;
        int tries = 0;
        SoundRowModel *sounds = nullptr;
    };

    LessonMic *micObject() const { return m_mic; }
    QObject *modelStoreObject() const;
    const Dialog::Line *line(int position) const;
    bool spoken(const Dialog::Line &line) const { return line.isLearner() && !m_silent; }
    LessonMic::OnResult handler(int line);
    void setArmed(bool armed);
    void startLine(int position);
    void playLine(const std::shared_ptr<LessonTask> &task, int position, std::function<void()> next);
    void listen(int position);
    void stopAll();
    void updateRows();

    QString m_dialogId;
    // None until a dialog opens.
    std::optional<ExerciseServices> m_services;
    std::optional<Dialog> m_dialog;
    bool m_silent = false;
    bool m_rightToLeft = false;
    int m_index = 0;
    // An earlier learner line heard again: its outcome shows under it.
    int m_hearing = -1;
    bool m_armed = false;
    std::vector<LineState> m_lineStates;
    LessonMic *m_mic = nullptr;
    ExerciseVoice *m_voice = nullptr;
    JobSlot m_job;
    RecordListModel m_rows;
    LearnEnvironment *m_env = nullptr;
};

} // namespace quendal
