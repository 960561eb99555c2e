/*
 * Leads a learner through a dialog one line at a time, playing a line or listening for it and
 * judging what was said. startLine resets the line and, after a short lead, plays it or begins to
 * listen. The microphone's result returns through handler to handleOutcome, which grants one retry
 * and then arms the line; advance moves on. Delays and clips run under a task from the single job
 * slot, while the microphone is ended separately. The visible rows are rebuilt from the line index
 * and the per-line states.
 */
#include "app/exercises/DialogModel.h"

#include <utility>

#include <QPointer>

#include "app/foundation/content/ContentStore.h"
#include "app/foundation/text/Utf8.h"
#include "app/package/ModelStore.h"
#include "app/speech/SpeechSettings.h"
#include "app/speech/views/AssessmentHints.h"
#include "app/speech/views/SoundRowModel.h"

namespace quendal {

DialogModel::DialogModel(QObject *parent)
    : QObject(parent),
      m_rows({"position", "learner", "name", "text", "hint", "current", "hasOutcome", "outcomeMessage", "outcomeTone",
              "sounds"},
             "position")
{
    // The title is derived from both dockShown and the armed flag, so either signal has to refresh
    // it.
    connect(this, &DialogModel::lineChanged, this, &DialogModel::nextTitleChanged);
    connect(this, &DialogModel::armedChanged, this, &DialogModel::nextTitleChanged);
}

// Callbacks given to the voice capture a bare `this`, so the job is cancelled before the members
// go.
DialogModel::~DialogModel() { m_job.cancel(); }

void DialogModel::open()
{
    if (!m_env)
        return;
    ExerciseServices services = ExerciseServices::from(*m_env);
    if (const Dialog *dialog = services.content->dialog(m_dialogId.toStdString()))
        open(std::move(services), *dialog);
}

void DialogModel::open(ExerciseServices services, Dialog dialog)
{
    // The job is cancelled before the old voice and microphone are deleted, because its callbacks
    // use both. Opening only resets the state to the first line; the line itself starts with
    // appear() or a switch of the silent mode.
    m_job.cancel();
    m_services = std::move(services);
    delete m_voice;
    delete m_mic;
    m_voice = new ExerciseVoice(m_services->voice, dialog.level, kVoiceCap, this);
    m_mic = new LessonMic(m_services->mic, this);
    m_rightToLeft = m_services->learningRightToLeft();
    m_dialog = std::move(dialog);
    m_lineStates.assign(m_dialog->lines.size(), LineState{});
    m_index = 0;
    m_armed = false;
    emit dialogChanged();
    emit lineChanged();
    updateRows();
}

// --- Reading

QString DialogModel::flaggedMessage(std::size_t flagged)
{
    return soundsStoodOut(flagged) + QStringLiteral(". Listen and try again.");
}

QString DialogModel::title() const { return m_dialog ? fromUtf8(m_dialog->title) : QString(); }
QString DialogModel::scene() const { return m_dialog ? fromUtf8(m_dialog->scene) : QString(); }
QString DialogModel::partnerName() const { return m_dialog ? fromUtf8(m_dialog->a.name) : QString(); }
QString DialogModel::learnerName() const { return m_dialog ? fromUtf8(m_dialog->b.name) : QString(); }
QObject *DialogModel::modelStoreObject() const { return m_services ? m_services->modelStore : nullptr; }

// Null without a dialog and for a position outside it. m_index equals count() once the dialog is
// done, so code that looks up the current line has to check the result.
const Dialog::Line *DialogModel::line(int position) const
{
    if (!m_dialog || position < 0 || position >= count())
        return nullptr;
    return &m_dialog->lines[std::size_t(position)];
}

bool DialogModel::dockShown() const
{
    const Dialog::Line *current = line(m_index);
    return current && spoken(*current);
}

QString DialogModel::dockWord() const
{
    const Dialog::Line *current = line(m_index);
    return current ? fromUtf8(current->text) : QString();
}

// The cast yields fractional seconds: 1600 ms becomes 1.6 and 1200 ms becomes 1.2.
double DialogModel::advanceSeconds() const
{
    return std::chrono::duration<double>(dockShown() ? kAdvanceSpoken : kAdvancePlayed).count();
}

QString DialogModel::nextTitle() const
{
    return dockShown() && !m_armed ? QStringLiteral("Skip") : QStringLiteral("Next");
}

const std::optional<SpeakOutcome> &DialogModel::outcome(int position) const
{
    // A static empty value lets an out-of-range position return a reference that stays valid.
    static const std::optional<SpeakOutcome> none;
    return position >= 0 && std::size_t(position) < m_lineStates.size() ? m_lineStates[std::size_t(position)].outcome
                                                                         : none;
}

int DialogModel::tries(int position) const
{
    return position >= 0 && std::size_t(position) < m_lineStates.size() ? m_lineStates[std::size_t(position)].tries : 0;
}

void DialogModel::updateRows()
{
    QList<QVariantMap> rows;
    // When the dialog is done, m_index is one past the last line: with 5 lines it is 5, and
    // clamping to 4 keeps all five rows, none of them current. Without a dialog the result is -1
    // and the loop does not run.
    const int shown = std::min(m_index, count() - 1);
    for (int position = 0; position <= shown; ++position) {
        const Dialog::Line &l = *line(position);
        const LineState &state = m_lineStates[std::size_t(position)];
        const bool current = position == m_index;
        // Other lines keep their outcome in their LineState without showing it; only the current
        // line and the one being heard again display theirs.
        const bool hasOutcome = l.isLearner() && state.outcome.has_value() && (current || position == m_hearing);
        QString message;
        QString tone = QStringLiteral("success");
        if (hasOutcome) {
            // Incomplete takes precedence over flagged, so a sentence that is cut short and also
            // has two flagged sounds gets the incomplete message.
            message = state.outcome->incomplete  ? incompleteMessage()
                      : state.outcome->flagged() ? flaggedMessage(state.outcome->flaggedCount())
                                                 : rightMessage();
            if (message != rightMessage())
                tone = QStringLiteral("warning");
        }
        const bool hintShown = current && l.isLearner() && l.hint && !state.outcome;
        rows.append({{"position", position},
                     {"learner", l.isLearner()},
                     {"name", l.isLearner() ? learnerName() : partnerName()},
                     {"text", fromUtf8(l.text)},
                     {"hint", hintShown ? fromUtf8(*l.hint) : QString()},
                     {"current", current},
                     {"hasOutcome", hasOutcome},
                     {"outcomeMessage", message},
                     {"outcomeTone", tone},
                     {"sounds", QVariant::fromValue<QObject *>(state.sounds)}});
    }
    m_rows.setRows(rows);
}

// --- Flow

void DialogModel::setArmed(bool armed)
{
    if (m_armed == armed)
        return;
    m_armed = armed;
    emit armedChanged();
}

void DialogModel::setSilent(bool silent)
{
    if (m_silent == silent)
        return;
    m_silent = silent;
    emit silentChanged();
    // dockShown and advanceSeconds depend on the silent mode but notify through lineChanged, so it
    // is emitted although the index stays the same.
    emit lineChanged();
    updateRows();
    // The current line starts over in the new mode, unless it is already finished.
    if (m_mic && line(m_index) && !m_armed) {
        m_mic->finish();
        startLine(m_index);
    }
}

LessonMic::OnResult DialogModel::handler(int position)
{
    // The guarded pointer drops a result that arrives after the model is gone. The position is
    // fixed when the check is requested, so a late result is filed under its own line even if the
    // dialog has moved on.
    QPointer<DialogModel> self(this);
    return [self, position](const SpeakOutcome &outcome) {
        if (self)
            self->handleOutcome(outcome, position);
    };
}

void DialogModel::appear()
{
    if (!m_dialog)
        return;
    if (!m_silent)
        m_mic->warm();
    // After the last line the index names no line, and startLine returns without doing anything.
    startLine(m_index);
}

void DialogModel::disappear() { stopAll(); }

void DialogModel::stopAll()
{
    // Before open() there is neither voice nor microphone, hence the checks. The services are set
    // together with the microphone, so its check covers them too.
    m_job.cancel();
    if (m_voice)
        m_voice->stop();
    if (m_mic)
        m_mic->stopAll(m_services->models);
}

void DialogModel::startLine(int position)
{
    const Dialog::Line *current = line(position);
    if (!current)
        return;
    setArmed(false);
    m_lineStates[std::size_t(position)].outcome.reset();
    m_lineStates[std::size_t(position)].tries = 0;
    m_hearing = -1;
    updateRows();
    const auto task = m_job.start();
    const bool speaks = spoken(*current);
    // A played line arms itself when its clip ends, while a spoken line is armed only by
    // handleOutcome. With automatic listening off, a spoken line simply waits for the dock.
    // `speaks` is fixed before the wait, and setSilent starts an unfinished line over so that it
    // is evaluated again.
    m_voice->wait(task, kLineLead, [this, task, position, speaks] {
        if (!speaks) {
            playLine(task, position, [this] { setArmed(true); });
            return;
        }
        // A learner line is not played before the learner speaks.
        if (m_mic->speech().autoListen())
            listen(position);
    });
}

void DialogModel::playLine(const std::shared_ptr<LessonTask> &task, int position, std::function<void()> next)
{
    // The position must name an existing line, since it is dereferenced unchecked; callers look it
    // up with line() first.
    const Dialog::Line &l = *line(position);
    m_voice->play(task, l.audio, l.text, std::move(next), m_mic->micLive());
}

void DialogModel::listen(int position)
{
    const Dialog::Line *l = line(position);
    // Without the package's model there is nothing to check with; the gate asks for it.
    if (!l || !m_services->models.speech)
        return;
    m_mic->listenAfter(kListenLead, fromUtf8(l->text), std::nullopt, m_services->models, handler(position));
}

void DialogModel::hear(int position)
{
    const Dialog::Line *l = line(position);
    if (!l || position > m_index)
        return;
    m_mic->finish(m_mic->note());
    // The current line needs no entry here because updateRows shows its outcome anyway. An earlier
    // line stays marked until another line is heard or started, or the dialog ends.
    m_hearing = position == m_index ? -1 : position;
    updateRows();
    const auto task = m_job.start();
    const bool listensAfter = spoken(*l);
    playLine(task, position, [this, position, listensAfter] {
        if (listensAfter && m_mic->speech().autoListen())
            listen(position);
    });
}

void DialogModel::handleOutcome(const SpeakOutcome &outcome, int position)
{
    const Dialog::Line *l = line(position);
    if (!l)
        return;
    LineState &state = m_lineStates[std::size_t(position)];
    state.outcome = outcome;
    // Created at a line's first outcome and refilled afterwards, so the pointer given to the rows
    // stays the same through a retry.
    if (!state.sounds)
        state.sounds = new SoundRowModel(this);
    if (m_env)
        state.sounds->setLanguage(m_env->services().readiness.language().rawValue().toStdString());
    state.sounds->setWord(fromUtf8(l->text));
    state.sounds->setWordStarts(outcome.wordStarts);
    state.sounds->setPhones(outcome.phones);
    const bool failed = outcome.flagged() || outcome.incomplete;
    // `tries` counts extra tries, not attempts. The first failure sets it to 1, plays the line
    // after 0.9 s and listens again if automatic listening is on; a second failure falls through.
    // startLine resets the count but hear() does not, so an earlier line that has used its retry
    // gets no other.
    if (failed && state.tries < 1) {
        state.tries = 1;
        updateRows();
        const auto task = m_job.start();
        m_voice->wait(task, kRetryLead, [this, task, position] {
            playLine(task, position, [this, position] {
                if (m_mic->speech().autoListen())
                    listen(position);
            });
        });
        return;
    }
    updateRows();
    if (position != m_index) {
        // An earlier line heard again: its outcome stays with it and never moves the dialog on.
        m_mic->finish();
        // hear() ended the listening for the current line, so it is taken up again here unless
        // that line is already armed.
        const Dialog::Line *current = line(m_index);
        if (current && spoken(*current) && !m_armed && m_mic->speech().autoListen())
            listen(m_index);
        return;
    }
    // The line is armed even when the retry failed too, so a difficult sentence cannot hold up the
    // dialog; only the note differs.
    m_mic->finish(failed ? failedNote() : rightNote());
    setArmed(true);
}

void DialogModel::advance()
{
    // Being armed is not required, which is what makes "Skip" work. The done() check keeps the
    // index from running past count().
    if (!m_dialog || done())
        return;
    m_mic->finish();
    ++m_index;
    emit lineChanged();
    if (m_index < count()) {
        startLine(m_index);
        return;
    }
    // Reached when the index has just become count(): the rows are rebuilt with no current line,
    // and then playback and microphone stop.
    m_hearing = -1;
    updateRows();
    stopAll();
}

void DialogModel::close() { emit finished(); }

void DialogModel::micTap()
{
    const Dialog::Line *current = line(m_index);
    // A current line exists only with an open dialog, so the services and the microphone are set
    // whenever the first test passes.
    if (current && spoken(*current) && m_services->models.speech)
        m_mic->tap(fromUtf8(current->text), std::nullopt, m_services->models, handler(m_index));
}

// Pressing passes neither text nor handler; both come with the release, which ties the outcome to
// the line current at that moment.
void DialogModel::micPress()
{
    if (dockShown() && m_services->models.speech)
        m_mic->press(m_services->models);
}

void DialogModel::micRelease()
{
    const Dialog::Line *current = line(m_index);
    if (current && spoken(*current) && m_services->models.speech)
        m_mic->release(fromUtf8(current->text), std::nullopt, m_services->models, handler(m_index));
}

void DialogModel::micModeChanged()
{
    if (m_mic)
        m_mic->modeChanged();
}

} // namespace quendal
