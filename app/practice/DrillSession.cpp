/*
 * Runs a try as a chain of continuations: fetch the reference, assess it for the phones' spans,
 * bring the microphone up, play, wait until the sound ends, listen, assess the take and judge it.
 * startTry begins the chain and hands one generation number from step to step. The reference and
 * its spans are kept between tries, while the result is cleared at each start. One scheduled job,
 * m_wait, serves the polling, the arming delay and the hop after listening, because these follow
 * one another. The owner calls end before dropping the session, since the destructor stops only
 * the recorder.
 */
#include "app/practice/DrillSession.h"

#include <QPointer>

#include "app/audio/AudioRecorder.h"
#include "app/audio/Pcm16.h"
#include "app/audio/ReferenceLibrary.h"
#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/time/Clock.h"
#include "app/package/model/ModelWorker.h"
#include "app/speech/turn/WordVoice.h"
#include "app/speech/DrillRules.h"
#include "app/speech/SpeechModels.h"
#include "app/speech/SpeechSettings.h"

namespace quendal {

namespace {

// The meter follows the level smoothly: this much of the new level, the rest of the old.
constexpr double kMeterFollow = 0.45;

double playbackRate(const SpeechSettings *speech) { return speech ? speech->playbackRate() : 1.0; }

// The standard limits. The drill scores a passed take itself: only the syllable's phone classes,
// corrected by the reference, where the turn's word check would score the whole word.
SpeakingTurnSettings turnSettings()
{
    return SpeakingTurnSettings::create(QualityThresholds::standard(), SpeakingTurnJudge::byScreen);
}

} // namespace

// The initialisers lean on the order in which the members are declared: focusIndex reads m_phones
// and m_range, and makeTurn reads m_s, so those must stay declared ahead of m_focus and m_turn.
// m_focus counts from the start of m_phones, not from the start of the range.
DrillSession::DrillSession(Services services, QString word, PhoneResults phones, IndexRange range, QObject *parent)
    : QObject(parent), m_s(std::move(services)), m_word(word.trimmed()), m_phones(std::move(phones)), m_range(range),
      m_focus(DrillRules::focusIndex(m_phones, m_range)),
      m_turn(makeTurn())
{
    connect(m_turn.get(), &SpeakingTurn::levelChanged, this, &DrillSession::followLevel);
}

std::unique_ptr<SpeakingTurn> DrillSession::makeTurn() const
{
    SpeakingTurn::Services services{.clock = m_s.clock,
                                    .scheduler = m_s.scheduler,
                                    .worker = m_s.worker ? *m_s.worker : ModelWorker::queue(),
                                    .microphone = m_s.input,
                                    .makeAssessPhones = m_s.makeAssess};
    return std::make_unique<SpeakingTurn>(turnSettings(), std::move(services));
}

DrillSession::~DrillSession()
{
    if (recording())
        m_turn->recorder().stop(true);
}

void DrillSession::setState(DrillState state)
{
    // Setting the same state again is silent. A retry without a ready model still shows, because
    // it goes from failed to preparing and back, which makes two signals.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

bool DrillSession::recording() const { return m_turn->recorder().state().is(RecorderState::Case::recording); }

std::optional<QString> DrillSession::ipa() const { return m_s.ipa ? m_s.ipa(m_word) : std::nullopt; }

// The range is half-open and clipped to the phones: {2, 5} over four phones gives the classes at 2
// and 3.
std::vector<std::string> DrillSession::classes(IndexRange range) const
{
    std::vector<std::string> out;
    for (std::size_t i = range.lower; i < range.upper && i < m_phones.size(); ++i)
        out.push_back(m_phones[i].phoneClass);
    return out;
}

// One span for each phone is what lets m_range index both lists. When it does not hold, play uses
// the system voice for the whole word and judge leaves the scores uncorrected.
bool DrillSession::spansFit() const { return m_spans && m_spans->size() == m_phones.size(); }

// ---- A try

void DrillSession::startTry()
{
    // The number moves before the turn is stopped, so an answer given during the stop already
    // counts as old.
    const auto generation = ++m_generation;
    m_wait.cancel();
    m_turn->stop();
    if (m_result) {
        m_result.reset();
        emit resultChanged();
    }
    setState(DrillState::preparing);
    // The later steps dereference m_s.models without asking again; they rely on this check.
    if (!m_s.models || !m_s.models->isReady()) {
        setState(DrillState::failed); // no waiting for the model: "Again" tries anew
        return;
    }
    withReference(generation, [this, generation] {
        withSpans(generation, [this, generation] { startRecorder(generation); });
    });
}

// Looks for the reference in a fixed order: the one kept from an earlier try, the clip in the
// package data, the library's own samples, then a rendering. The first three continue at once,
// inside this call; only the rendering continues later.
void DrillSession::withReference(std::uint64_t generation, std::function<void()> next)
{
    if (!m_reference && m_s.library) {
        const std::string word = m_word.toStdString();
        const ReferenceClip *clip = m_s.library->clip(word);
        if (clip && m_s.library->data())
            m_reference = pcm16Samples(m_s.library->data()->bytes(), *clip);
        if (!m_reference)
            m_reference = m_s.library->samples(word);
    }
    if (m_reference || !m_s.render) {
        next();
        return;
    }
    m_s.render(m_word, ipa(), [self = QPointer(this), generation, next](std::optional<Samples> samples) {
        if (!self || generation != self->m_generation)
            return;
        // An empty rendering does not end the try: withSpans then passes straight on and play lets
        // the system voice speak. Nothing is kept in that case, so the next try renders again.
        self->m_reference = std::move(samples);
        next();
    });
}

// Assesses the whole reference against all phones of the word, so that the spans share their
// indices with m_phones. A failed run leaves m_spans empty, and the next try runs it again.
void DrillSession::withSpans(std::uint64_t generation, std::function<void()> next)
{
    if (m_spans || !m_reference) {
        next();
        return;
    }
    m_turn->assessPhones(*m_reference, classes({0, m_phones.size()}), *m_s.models,
                         [self = QPointer(this), generation, next](std::optional<PhoneResults> spans) {
                             if (!self || generation != self->m_generation)
                                 return;
                             self->m_spans = std::move(spans);
                             next();
                         });
}

void DrillSession::startRecorder(std::uint64_t generation)
{
    // The recorder's session stays in charge while the reference plays.
    if (m_s.library)
        m_s.library->setManagesSession(false);
    m_s.speaker->setManagesSession(false);
    // The answer's flag is not read, because afterPlaying asks the recorder itself and turns a
    // failed start into the failed state.
    m_turn->warm([self = QPointer(this), generation](bool) {
        if (!self)
            return;
        // An answer for an older try stops the recorder only after end. If a newer try has merely
        // taken over, that try needs the recorder running.
        if (generation == self->m_generation)
            self->play(generation); // the syllable plays also when the microphone did not start
        else if (self->m_ended && self->recording())
            self->m_turn->recorder().stop(true); // the sheet went while the microphone came up
    });
}

void DrillSession::play(std::uint64_t generation)
{
    setState(DrillState::playing);
    if (m_reference && spansFit()) {
        const auto cut = DrillRules::syllableCut(*m_spans, m_range, m_reference->size());
        // The cut holds sample positions with the end left out: from 8000 to 12000 it plays 4000
        // samples. Nothing starts without a cut or a library, or when the library declines, and
        // the try then goes on to listening without a wait.
        const bool started = cut && m_s.library
            && m_s.library->play(Samples(m_reference->begin() + std::ptrdiff_t(cut->first),
                                         m_reference->begin() + std::ptrdiff_t(cut->end)),
                                 float(playbackRate(m_s.speech)));
        if (!started) {
            afterPlaying(generation);
            return;
        }
        ReferenceLibrary *library = m_s.library;
        // The largest duration stands for no deadline here; only the end of the playback or a
        // newer generation ends the wait.
        waitWhile(generation, [library] { return library->isPlaying(); }, std::chrono::nanoseconds::max());
        return;
    }
    // No syllable to cut: the system voice says the whole word.
    m_s.speaker->speak(m_word, ipa(), float(playbackRate(m_s.speech)));
    ReferenceSpeaker *speaker = m_s.speaker.get();
    // The deadline is a point on the monotonic clock. Speech begun at 20 s holds the try up until
    // the first poll at or after 25 s, so a voice that does not report its end cannot block it.
    waitWhile(generation, [speaker] { return speaker->isSpeaking(); }, m_s.clock->monotonic() + kSpeakLimit);
}

// Each poll schedules the next one instead of looping, which keeps the UI thread free. With polls
// 15 ms apart, a sound that ends after 100 ms is noticed at about 105 ms, on the seventh.
void DrillSession::waitWhile(std::uint64_t generation, std::function<bool()> sounding, std::chrono::nanoseconds deadline)
{
    if (generation != m_generation)
        return;
    if (sounding() && m_s.clock->monotonic() < deadline) {
        m_wait = m_s.scheduler->after(kPlayPoll, [this, generation, sounding = std::move(sounding), deadline] {
            waitWhile(generation, sounding, deadline);
        });
        return;
    }
    afterPlaying(generation);
}

// Relies on its callers for the generation check. The delay before arming makes it less likely
// that the end of the playback is taken for the learner.
void DrillSession::afterPlaying(std::uint64_t generation)
{
    if (!recording()) {
        setState(DrillState::failed); // permission refused or the start failed
        return;
    }
    m_wait = m_s.scheduler->after(kArmingDelay, [this, generation] { arm(generation); });
}

void DrillSession::arm(std::uint64_t generation)
{
    if (generation != m_generation)
        return;
    // The recorder has been running since before the playback, so its sample count gives the
    // moment of arming in seconds of the recording. At a rate of 16000, 40000 samples would give
    // 2.5.
    m_armedAt = double(m_turn->recorder().samples().size()) / AudioRecorder::kSampleRate;
    QPointer self(this);
    // The models are there (the try began so): the turn only listens and gates.
    m_turn->check(m_syllableText, std::nullopt, *m_s.models, [self, generation](std::optional<SpeakOutcome>) {
        if (!self || generation != self->m_generation)
            return;
        // Out of the recorder's chunk, which the turn answers from.
        self->m_wait = self->m_s.scheduler->after(std::chrono::milliseconds(0), [self, generation] {
            if (self)
                self->listened(generation);
        });
    });
    // The turn is asked for its state after check, as it need not be listening by then; the sheet
    // invites the learner to speak only when it is.
    if (m_turn->state() == SpeakingTurn::State::listening)
        setState(DrillState::listening);
}

// ---- Listening

void DrillSession::followLevel()
{
    // A jump from 0 to a steady 1 shows as 0.45 first, then 0.45 + 0.55 × 0.45 = 0.6975, and so on
    // towards 1.
    m_micLevel = m_turn->level() * kMeterFollow + m_micLevel * (1 - kMeterFollow);
    emit micLevelChanged();
}

void DrillSession::listened(std::uint64_t generation)
{
    if (generation != m_generation)
        return;
    // The recorder stops once the turn has answered; the next try brings it up again through warm.
    m_turn->recorder().stop(false);
    const std::optional<SpeakingTurn::Take> &take = m_turn->take();
    if (!take) {
        // Nothing heard before the time-out (no assessment, no log line), or a microphone that
        // stayed silent through the turn's restarts.
        setState(m_turn->state() == SpeakingTurn::State::micFailed ? DrillState::failed : DrillState::notYet);
        return;
    }
    m_quality = take->gated.quality;
    if (*m_quality != RecordingQuality::ok) {
        setState(DrillState::poorTake); // no assessment, no log line
        return;
    }
    // The samples are copied into the call, because the take belongs to the turn and the turn is
    // put to work again there.
    assessTake(generation, take->samples);
}

void DrillSession::assessTake(std::uint64_t generation, std::vector<float> samples)
{
    setState(DrillState::assessing);
    // The turn waits for a model still loading and tries a failed run once more.
    m_turn->assessPhones(std::move(samples), classes(m_range), *m_s.models,
                         [self = QPointer(this), generation](std::optional<PhoneResults> take) {
                             if (!self || generation != self->m_generation)
                                 return;
                             // A run that failed says nothing about the learner, so it ends as
                             // failed and not as notYet.
                             if (!take) {
                                 self->setState(DrillState::failed); // the turn logged why
                                 return;
                             }
                             self->judge(std::move(*take));
                         });
}

void DrillSession::judge(PhoneResults take)
{
    const std::size_t length = m_range.upper - m_range.lower;
    // The take holds only the syllable's phones, counted from 0, so the reference is sliced to
    // match. For the range {2, 5}, take phones 0 to 2 stand beside spans 2 to 4. With another
    // count the pairs would not line up, and the raw scores are judged.
    if (spansFit() && length == take.size()) {
        const PhoneResults reference(m_spans->begin() + std::ptrdiff_t(m_range.lower),
                                     m_spans->begin() + std::ptrdiff_t(m_range.upper));
        take = DrillRules::adjustedByReference(take, reference);
    }
    // The result is stored and announced before the state changes, so whoever reacts to passed or
    // notYet already finds the new sounds.
    m_result = take;
    emit resultChanged();
    // The focus is moved into the take's own counting: index 3 of the word in the range {2, 5} is
    // phone 1 of the take.
    const bool passed = DrillRules::passes(take, m_focus - m_range.lower);
    setState(passed ? DrillState::passed : DrillState::notYet);
    if (passed)
        emit succeeded();
    Log::line(DrillRules::logLine(m_word, m_syllableText, passed, take));
}

// ---- The sheet goes

void DrillSession::end()
{
    ++m_generation;
    // Lets a microphone start that is still under way stop the recorder when it answers.
    m_ended = true;
    m_wait.cancel();
    m_turn->stop();
    if (recording())
        m_turn->recorder().stop(true);
    m_s.speaker->stop();
    // The library is shared beyond this drill, so it is silenced and manages its session again,
    // after the recorder has stopped.
    if (m_s.library) {
        WordVoice::silence(*m_s.library);
        m_s.library->setManagesSession(true);
    }
}

} // namespace quendal
