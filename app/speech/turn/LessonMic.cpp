/*
 * Runs a listening session as chains of callbacks, with one cancellable job current at a time. A
 * word is played, a check is started, and the answer goes to the caller's handler, becomes a note
 * or starts another attempt. Sleeps, playback and checks can answer after the session has moved
 * on, so the chain's steps test their own task before they change the note or start anything.
 * Operations that start a new job call cancelAndStop() first. The silence count and the last
 * request outlive a job, which lets the silence limit and retry() work across chains.
 */
#include "app/speech/turn/LessonMic.h"

#include <utility>

#include <QPointer>

#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/time/AppTime.h"
#include "app/speech/SpeechSettings.h"
#include "app/package/IdleTimeout.h"

namespace quendal {

namespace {

// Works on a copy, so the caller's services stay as they were. A clock or scheduler set for the
// voice wins; if the check's is empty too, the voice's stays empty here.
WordVoice::Services voiceServices(const LessonMic::Services &services)
{
    WordVoice::Services voice = services.voice;
    if (!voice.clock)
        voice.clock = services.check.clock;
    if (!voice.scheduler)
        voice.scheduler = services.check.scheduler;
    return voice;
}

} // namespace

// Members are initialised in the header's order: m_speech must be bound before m_voice receives
// it. The permission source has been moved out of `services` by the time voiceServices() reads it,
// so that function must not use `permission`.
LessonMic::LessonMic(Services services, QObject *parent)
    : QObject(parent),
      m_speech(*services.speech),
      m_scheduler(schedulerOrDefault(services.check.scheduler)),
      m_clock(services.check.clock ? services.check.clock : AppTime::sharedClock()),
      m_permission(services.permission ? std::move(services.permission)
                                       : std::make_shared<const DesktopRecordPermission>()),
      m_check(new SpeakCheck(services.check, this)),
      m_voice(new WordVoice(voiceServices(services), m_speech, this))
{
    // Only the change into listening sets the start time. A further signal while the check still
    // listens leaves it alone, otherwise tap() would measure its grace period from the wrong
    // moment.
    connect(m_check, &SpeakCheck::stateChanged, this, [this] {
        const bool listening = m_check->state() == SpeakCheckState::listening;
        if (listening && !m_listening)
            m_listeningSince = m_clock->monotonic();
        m_listening = listening;
    });
}

LessonMic::~LessonMic()
{
    // A sleeping job holds its continuation until it is cancelled.
    if (m_task)
        m_task->cancel();
}

// ---- Fields

void LessonMic::setNote(const QString &note)
{
    if (m_note == note)
        return;
    m_note = note;
    emit noteChanged();
}

void LessonMic::setTries(int tries)
{
    if (m_tries == tries)
        return;
    m_tries = tries;
    emit triesChanged();
}

bool LessonMic::micLive() const { return m_check->recorder().state().is(RecorderState::Case::recording); }

// m_task is already empty when cancel() runs, so code reached from the cancel or the stop finds no
// current job.
void LessonMic::cancelAndStop()
{
    // Cancelled first: the check's stop answers a pending listen, which must find its job over.
    if (const auto task = std::exchange(m_task, nullptr))
        task->cancel();
    m_check->stop();
}

// Replaces m_task without cancelling what was there; callers must have run cancelAndStop(), or the
// old chain would lose its owner while still uncancelled.
std::shared_ptr<LessonTask> LessonMic::startTask()
{
    m_task = LessonTask::make();
    return m_task;
}

// A take refused without a stored quality falls back to the noSpeech sentence. The length is
// passed along because a string_view need not end in a null character.
void LessonMic::showRefusal()
{
    // The gate's own sentence: what to change before the next try.
    const std::string_view sentence = message(m_check->quality().value_or(RecordingQuality::noSpeech));
    setNote(QString::fromUtf8(sentence.data(), static_cast<qsizetype>(sentence.size())));
}

// ---- Playing

void LessonMic::warm()
{
    m_check->warm([](bool) {});
}

void LessonMic::say(const QString &word, const LessonModels &models, const std::optional<QString> &ipa)
{
    cancelAndStop();
    setNote({});
    // micLive() is read after the stop, so the voice learns the recorder's state as the stop left
    // it.
    m_voice->play(word, models.references, ipa, micLive());
}

// The task is handed on and not kept in m_task, so a later cancelAndStop() does not cancel it; the
// caller has to.
void LessonMic::sayAndWait(const QString &word, const LessonModels &models, const std::optional<QString> &ipa,
                           std::shared_ptr<LessonTask> task, std::function<void()> done)
{
    cancelAndStop();
    setNote({});
    m_voice->playAndWait(word, models.references, ipa, micLive(), std::move(task), std::move(done));
}

void LessonMic::sayThenListen(const QString &text, const std::optional<QString> &ipa, const QString &word,
                              std::optional<Article> article, const LessonModels &models, OnResult onResult)
{
    cancelAndStop();
    sayThenListenJob(startTask(), text, ipa, Request{word, article, models, std::move(onResult)});
}

void LessonMic::repeatThenListen(const QString &note, const QString &text, const std::optional<QString> &ipa,
                                 const QString &word, std::optional<Article> article, const LessonModels &models,
                                 OnResult onResult)
{
    cancelAndStop();
    setNote(note);
    const auto task = startTask();
    QPointer<LessonMic> self(this);
    // The sleeping task holds this continuation, so the continuation may hold the task only
    // weakly: a strong pointer would make the two keep each other alive. The arguments are copied
    // because the caller's references may be gone after 2.2 s.
    LessonTask::sleep(task, *m_scheduler, kRepeatPause,
                      [self, weak = std::weak_ptr(task), text, ipa, request = Request{word, article, models, std::move(onResult)}] {
                          const auto task = weak.lock();
                          if (self && task && !task->isCancelled())
                              self->sayThenListenJob(task, text, ipa, request);
                      });
}

void LessonMic::sayThenListenJob(const std::shared_ptr<LessonTask> &task, const QString &text,
                                 const std::optional<QString> &ipa, const Request &request)
{
    QPointer<LessonMic> self(this);
    // The warm-up's result is ignored, so the word is played even if the microphone did not start.
    // Waiting for it still matters: micLive() below then reports the recorder as it is after the
    // warm-up.
    m_check->warm([self, task, text, ipa, request](bool) {
        if (!self || task->isCancelled())
            return;
        self->setNote(listenNote());
        self->m_voice->playAndWait(text, request.models.references, ipa, self->micLive(), task,
                                   [self, weak = std::weak_ptr(task), request] {
            const auto task = weak.lock();
            if (!self || !task || task->isCancelled())
                return;
            // The "Listen …" note goes once the word has sounded, in both capture modes.
            self->setNote({});
            // In hand mode the learner holds the key.
            if (self->m_speech.autoListen())
                self->listen(request, task);
        });
    });
}

// ---- Listening

void LessonMic::listen(const Request &request, const std::shared_ptr<LessonTask> &task)
{
    // Stored before any waiting, so retry() can repeat a listen that was cancelled early. From
    // retry(), `request` is m_lastRequest itself; clearing the member before this assignment would
    // destroy the argument.
    m_lastRequest = request;
    QPointer<LessonMic> self(this);
    waitWhileAssessing(task, [self, weak = std::weak_ptr(task), request] {
        const auto task = weak.lock();
        if (!self || !task || task->isCancelled())
            return;
        self->setNote({});
        self->attempt(request, task);
    });
}

void LessonMic::waitWhileAssessing(const std::shared_ptr<LessonTask> &task, Done next)
{
    // The previous attempt is still being judged; the state is read afresh after each wait.
    if (m_check->state() != SpeakCheckState::assessing || task->isCancelled()) {
        // Also reached when the task is cancelled, so `next` must test for that itself, as the
        // continuation from listen() does.
        next();
        return;
    }
    QPointer<LessonMic> self(this);
    LessonTask::sleep(task, *m_scheduler, kAssessingPoll, [self, weak = std::weak_ptr(task), next = std::move(next)]() mutable {
        if (const auto task = weak.lock(); self && task)
            self->waitWhileAssessing(task, std::move(next));
    });
}

void LessonMic::attempt(const Request &request, const std::shared_ptr<LessonTask> &task)
{
    // The outcome is judged in a fixed order: a result, then a refused take, then silence. An
    // empty outcome says only that there is no result; the check's state tells why.
    QPointer<LessonMic> self(this);
    m_check->check(request.word, request.article, *request.models.speech,
                   [self, task, request](std::optional<SpeakOutcome> outcome) {
                       // A cancelled job drops whatever came back.
                       if (!self || task->isCancelled())
                           return;
                       if (outcome) {
                           // Cleared before the handler runs, because the handler may start the
                           // next listen at once. Nothing of the session is touched after the
                           // handler returns.
                           self->m_silences = 0;
                           if (request.onResult)
                               request.onResult(*outcome);
                           return;
                       }
                       if (self->m_check->state() == SpeakCheckState::poorTake) {
                           self->showRefusal();
                           return;
                       }
                       // Any other state speaks for itself through the dock and the hint.
                       if (self->m_check->state() != SpeakCheckState::nothingHeard)
                           return;
                       // Each window lasts the trigger's start timeout (6 s); two in a row, about
                       // 12 s, give a learner who thinks first time to speak, and then the check stops
                       // listening and says so instead of keeping the microphone open for ever.
                       ++self->m_silences;
                       // From a count of 0, the first silence makes 1 and listens again, the
                       // second makes 2 and gives up. The count is not cleared on giving up: if
                       // the next chain starts without tap(), retry() or reset(), its first
                       // silence makes 3 and ends it directly. In hand mode one silence is enough.
                       if (self->m_silences >= 2 || !self->m_speech.autoListen()) {
                           self->setNote(nothingHeardNote());
                           return;
                       }
                       // One silent retry within the same job.
                       self->setNote({});
                       self->attempt(request, task);
                   });
}

void LessonMic::listenInTask(const Request &request) { listen(request, startTask()); }

void LessonMic::listenAfter(std::chrono::milliseconds delay, const QString &word, std::optional<Article> article,
                            const LessonModels &models, OnResult onResult)
{
    cancelAndStop();
    const auto task = startTask();
    QPointer<LessonMic> self(this);
    LessonTask::sleep(task, *m_scheduler, delay,
                      [self, weak = std::weak_ptr(task), request = Request{word, article, models, std::move(onResult)}] {
                          const auto task = weak.lock();
                          if (self && task && !task->isCancelled())
                              self->listen(request, task);
                      });
}

void LessonMic::finish(const QString &note)
{
    // The note is set last, so it replaces any note set while the check was being stopped.
    cancelAndStop();
    setNote(note);
}

void LessonMic::missedArticle(const QString &word, std::optional<Article> article, const LessonModels &models,
                              OnResult onResult)
{
    // Counted before the test: from 0 tries the first miss makes 1 and listens again after the
    // delay, the second makes 2 and leaves the choice to the learner.
    setTries(m_tries + 1);
    const bool handsFree = m_speech.autoListen();
    if (handsFree && m_tries <= 1) {
        listenAfter(kArticleRetryDelay, word, article, models, std::move(onResult));
        return;
    }
    setNote(handsFree ? articleNote() : QString());
}

void LessonMic::retry()
{
    // The error is cleared even when there is no request to repeat.
    m_check->clearError();
    if (!m_lastRequest)
        return;
    cancelAndStop();
    m_silences = 0;
    if (!m_speech.autoListen()) {
        setNote(holdAgainNote());
        return;
    }
    setNote({});
    listenInTask(*m_lastRequest);
}

void LessonMic::reset()
{
    cancelAndStop();
    setTries(0);
    m_silences = 0;
    setNote({});
    m_lastRequest.reset();
    m_check->clearCheckFailed();
}

void LessonMic::stopAll(const LessonModels &models)
{
    cancelAndStop();
    AudioRecorder &recorder = m_check->recorder();
    // The chunk handler is removed before the recorder stops, so the stop can deliver no more
    // audio to it. The recorder is tested separately because it may still be running after the
    // check has stopped, for instance after warm().
    recorder.setOnChunk(nullptr);
    if (recorder.state().is(RecorderState::Case::recording))
        recorder.stop(false);
    m_voice->speaker().stop();
    if (models.references) {
        WordVoice::silence(*models.references);
        models.references->setManagesSession(true);
    }
}

void LessonMic::tap(const QString &word, std::optional<Article> article, const LessonModels &models, OnResult onResult)
{
    if (m_check->state() == SpeakCheckState::listening) {
        // With the 600 ms grace, a tap 450 ms after listening began is ignored, while one at
        // exactly 600 ms pauses.
        if (m_clock->monotonic() - m_listeningSince < kTapGrace) {
            Log::info(Log::Area::check, QStringLiteral("tap as listening began → listening on"));
            return;
        }
        cancelAndStop();
        setNote(pausedNote());
        return;
    }
    cancelAndStop();
    m_silences = 0;
    // No word is played first.
    listenInTask(Request{word, article, models, std::move(onResult)});
}

// models.speech must not be null. The hold starts no stored job, so m_task stays empty until
// another operation sets it.
void LessonMic::press(const LessonModels &models)
{
    cancelAndStop();
    setNote({});
    m_check->beginHold(*models.speech);
}

void LessonMic::release(const QString &word, std::optional<Article> article, const LessonModels &models,
                        OnResult onResult)
{
    m_lastRequest = Request{word, article, models, onResult};
    // Not a stored job: later operations do not cancel the answer of this hold.
    QPointer<LessonMic> self(this);
    // There is no cancelAndStop() before this, as it would stop the check before the held take
    // could be judged. An empty outcome other than a refused take changes no note here.
    m_check->endHold(word, article, *models.speech,
                     [self, onResult = std::move(onResult)](std::optional<SpeakOutcome> outcome) {
                         if (self && outcome && onResult)
                             onResult(*outcome);
                         else if (self && self->m_check->state() == SpeakCheckState::poorTake)
                             self->showRefusal();
                     });
}

// The note, the tries and the last request stay, so retry() still knows what to listen for.
void LessonMic::modeChanged() { cancelAndStop(); }

void LessonMic::resumeIfResolved(const LessonModels &models)
{
    const SpeakCheckState state = m_check->state();
    // Only these three error states can resume. A session that is idle, paused or already
    // listening is left alone when the app becomes active or a model becomes ready.
    switch (state) {
    case SpeakCheckState::micDenied:
    case SpeakCheckState::micFailed:
        if (m_permission->permission() != RecordPermission::granted)
            return;
        break;
    case SpeakCheckState::noModel:
        if (!models.speech || !models.speech->isReady())
            return;
        break;
    default:
        return;
    }
    Log::info(Log::Area::check, QStringLiteral("problem ") + rawValue(state) + QStringLiteral(" resolved → listening again"));
    retry();
}

} // namespace quendal
