#pragma once
// The microphone session of one screen that has the learner hear a word and say it (the lesson
// steps, the dialog screen, the race): one speaking check and one word voice, turned into the
// shared listening behaviour. Say the word, then listen hands-free; listen once more after a
// silence; pause and resume on a tap; capture while the key is held (hand mode); keep one
// short note for the microphone dock (the quality gate's message when it refused a take); remember the last request for a retry, or for resuming
// by itself once a microphone or model problem has gone.
//
// At most one stored job runs at a time: every operation that starts one, and finish, reset,
// stopAll, say, sayAndWait, press and modeChanged, first cancels it and stops the check. Jobs
// hold the session weakly and end without a result or a note change once cancelled. Only the
// hold (press, release) and warm() start work that is not stored and not cancelled.
// Lives exactly as long as its screen; UI thread only.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/devices/RecordPermission.h"
#include "app/speech/turn/LessonModels.h"
#include "app/speech/turn/LessonTask.h"
#include "app/speech/turn/WordVoice.h"
#include "app/foundation/values/Required.h"
#include "app/speech/SpeakCheck.h"

namespace quendal {

class SpeechSettings;

class LessonMic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen makes its own lesson microphone.")
    // The line the microphone dock shows in place of its prompt; empty: none.
    Q_PROPERTY(QString note READ note NOTIFY noteChanged FINAL)
    // Attempts at the current word, counted by the steps and by missedArticle().
    Q_PROPERTY(int tries READ tries WRITE setTries NOTIFY triesChanged FINAL)
    Q_PROPERTY(quendal::SpeakCheck *check READ checkObject CONSTANT FINAL)
    Q_PROPERTY(quendal::WordVoice *voice READ voiceObject CONSTANT FINAL)

public:
    using OnResult = std::function<void(const SpeakOutcome &)>;

    // A previous attempt still being assessed is looked at again this often.
    static constexpr std::chrono::milliseconds kAssessingPoll{50};
    // The repeat job shows its note this long before the word is played again.
    static constexpr std::chrono::milliseconds kRepeatPause{2200};
    // A first missed article is listened for again after this long.
    static constexpr std::chrono::milliseconds kArticleRetryDelay{800};
    // A tap this soon after listening began was aimed at the key as it looked a moment before
    // ("Tap the microphone and speak"): the learner means to speak, and listening goes on.
    static constexpr std::chrono::milliseconds kTapGrace{600};

    static QString listenNote() { return QStringLiteral("Listen …"); }
    static QString nothingHeardNote() { return QStringLiteral("I hear nothing – tap the microphone when you are ready"); }
    static QString holdAgainNote() { return QStringLiteral("Hold the microphone for another try"); }
    static QString pausedNote() { return QStringLiteral("Paused – tap the microphone to speak"); }
    static QString articleNote() { return QStringLiteral("Tap the article or the microphone"); }

    struct Services {
        // The check's clock and scheduler serve the session's waits too.
        SpeakCheck::Services check;
        // Its clock and scheduler, when empty, are the check's.
        WordVoice::Services voice;
        // Whether the app may record; empty: the desktop's (always granted).
        std::shared_ptr<const RecordPermissionSource> permission;
        // The learner's capture mode and playback speed; must outlive the session.
        Required<SpeechSettings> speech;
    };

    // What one listen checks, and where its outcome goes.
    struct Request {
        QString word;
        std::optional<Article> article;
        LessonModels models;
        OnResult onResult;
    };

    explicit LessonMic(Services services, QObject *parent = nullptr);
    ~LessonMic() override;

    SpeakCheck &check() const { return *m_check; }
    WordVoice &voice() const { return *m_voice; }
    // The settings the session listens by: the screens that own it read the capture mode here.
    SpeechSettings &speech() const { return m_speech; }
    QString note() const { return m_note; }
    int tries() const { return m_tries; }
    void setTries(int tries);
    // Hands-free checks in a row that heard nothing.
    int silences() const { return m_silences; }
    const std::optional<Request> &lastRequest() const { return m_lastRequest; }
    // Whether the check's recorder records now: players then leave the audio session alone.
    bool micLive() const;

    // Starts the microphone so that it already runs when the first word comes.
    void warm();
    // Plays the word (no listening); the note goes.
    void say(const QString &word, const LessonModels &models, const std::optional<QString> &ipa = std::nullopt);
    // As say(), calling `done` once the word has sounded (see WordVoice::playAndWait). `task` is
    // the caller's job (none: a wait of its own); cancelling it ends the wait at once.
    void sayAndWait(const QString &word, const LessonModels &models, const std::optional<QString> &ipa,
                    std::shared_ptr<LessonTask> task, std::function<void()> done);
    // Warms the microphone, shows "Listen …" while `text` is played, then listens for `word`
    // when hands-free listening is on. The IPA belongs to the text said.
    void sayThenListen(const QString &text, const std::optional<QString> &ipa, const QString &word,
                       std::optional<Article> article, const LessonModels &models, OnResult onResult);
    // Shows the screen's note for 2.2 s, then as sayThenListen().
    void repeatThenListen(const QString &note, const QString &text, const std::optional<QString> &ipa,
                          const QString &word, std::optional<Article> article, const LessonModels &models,
                          OnResult onResult);
    // Listens after `delay` (the note stays).
    void listenAfter(std::chrono::milliseconds delay, const QString &word, std::optional<Article> article,
                     const LessonModels &models, OnResult onResult);
    // Stops listening and shows the screen's note (empty: none).
    void finish(const QString &note = {});
    // An attempt gave no clear article: the first miss listens again after 0.8 s (hands-free),
    // later ones show "Tap the article or the microphone" (none in hand mode).
    void missedArticle(const QString &word, std::optional<Article> article, const LessonModels &models,
                       OnResult onResult);
    // Clears an error state and listens again for the last request, or asks for the held key.
    // The error card's "Try again" calls it.
    Q_INVOKABLE void retry();
    // Forgets the current word: tries, silences, note, last request; a failed check becomes idle.
    void reset();
    // Stops all sound and listening when the screen goes away, and hands the audio session
    // back to the package library.
    void stopAll(const LessonModels &models);
    // The microphone key tapped in hands-free mode: pauses a listen, else listens now.
    void tap(const QString &word, std::optional<Article> article, const LessonModels &models, OnResult onResult);
    // The microphone key pressed and released in hand mode.
    void press(const LessonModels &models);
    void release(const QString &word, std::optional<Article> article, const LessonModels &models, OnResult onResult);
    void modeChanged();
    // Listens again by itself once the microphone is allowed again (micDenied, micFailed) or the
    // package's model is there (noModel); logs the resolved problem first.
    void resumeIfResolved(const LessonModels &models);

signals:
    void noteChanged();
    void triesChanged();

private:
    using Done = std::function<void()>;

    SpeakCheck *checkObject() const { return m_check; }
    WordVoice *voiceObject() const { return m_voice; }
    void setNote(const QString &note);
    // The quality gate refused the take: its message becomes the note.
    void showRefusal();
    // Cancels the stored job and stops the check.
    void cancelAndStop();
    // A new stored job.
    std::shared_ptr<LessonTask> startTask();
    void sayThenListenJob(const std::shared_ptr<LessonTask> &task, const QString &text, const std::optional<QString> &ipa,
                          const Request &request);
    void listen(const Request &request, const std::shared_ptr<LessonTask> &task);
    void waitWhileAssessing(const std::shared_ptr<LessonTask> &task, Done next);
    void attempt(const Request &request, const std::shared_ptr<LessonTask> &task);
    void listenInTask(const Request &request);

    SpeechSettings &m_speech;
    std::shared_ptr<Scheduler> m_scheduler;
    std::shared_ptr<const Clock> m_clock;
    std::shared_ptr<const RecordPermissionSource> m_permission;
    SpeakCheck *m_check;
    // When the check last began to listen (the clock's monotonic time).
    std::chrono::nanoseconds m_listeningSince{};
    bool m_listening = false;
    WordVoice *m_voice;
    QString m_note;
    int m_tries = 0;
    int m_silences = 0;
    std::shared_ptr<LessonTask> m_task;
    std::optional<Request> m_lastRequest;
};

} // namespace quendal
