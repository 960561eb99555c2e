#include "app/speech/turn/SpeakingTurnCapture.h"

#include <algorithm>
#include <utility>

#include <QPointer>

#include "app/foundation/log/Log.h"
#include "app/speech/turn/SpeakCapture.h"

namespace quendal {

// Everyone waiting for one microphone start.
struct SpeakingTurnCapture::WarmUp {
    std::vector<std::function<void(bool)>> waiters;
};

SpeakingTurnCapture::SpeakingTurnCapture(SpeakingTurnSettings settings, std::shared_ptr<const Clock> clock,
                                         std::shared_ptr<Scheduler> scheduler, const TurnMicrophone &microphone,
                                         std::function<void(double, double)> heardChunk, Turn turn, QObject *parent)
    : QObject(parent),
      m_settings(settings),
      m_clock(std::move(clock)),
      m_scheduler(std::move(scheduler)),
      m_heardChunk(std::move(heardChunk)),
      m_turn(std::move(turn)),
      m_recorder(std::make_unique<AudioRecorder>(microphone.open(), m_clock))
{
}

SpeakingTurnCapture::~SpeakingTurnCapture() = default;

bool SpeakingTurnCapture::isBusy() const
{
    const State state = m_turn.state();
    return m_starting || state == State::listening || state == State::assessing;
}

double SpeakingTurnCapture::bufferedSeconds() const
{
    return static_cast<double>(m_recorder->samples().size()) / AudioRecorder::kSampleRate;
}

// ---- Warm-up

void SpeakingTurnCapture::warm(std::function<void(bool)> done)
{
    if (m_recorder->state().is(RecorderState::Case::recording)) {
        done(true);
        return;
    }
    if (m_warming) {
        m_warming->waiters.push_back(std::move(done));
        return;
    }
    auto warmUp = std::make_shared<WarmUp>();
    warmUp->waiters.push_back(std::move(done));
    m_warming = warmUp;
    m_recorder->reset();
    m_recorder->start([self = QPointer(this), warmUp] {
        if (self)
            self->finishWarmUp(warmUp);
    });
}

void SpeakingTurnCapture::finishWarmUp(const std::shared_ptr<WarmUp> &warmUp)
{
    if (m_warming == warmUp)
        m_warming.reset();
    const bool recording = m_recorder->state().is(RecorderState::Case::recording);
    if (recording) {
        installChunkHandler();
    } else {
        m_turn.setState(m_recorder->state().is(RecorderState::Case::denied) ? State::micDenied : State::micFailed);
        Log::error(Log::Area::mic, QStringLiteral("start failed (") + m_recorder->state().text() + QLatin1Char(')'));
    }
    for (auto &waiter : std::exchange(warmUp->waiters, {}))
        waiter(recording);
}

void SpeakingTurnCapture::installChunkHandler()
{
    m_recorder->setOnChunk([self = QPointer(this)](double levelDBFS, double secondsHeld) {
        if (self)
            self->handleChunk(levelDBFS, secondsHeld);
    });
}

// ---- Hands-free capture

void SpeakingTurnCapture::check(const QString &word, const Prepare &prepare,
                                std::function<void(std::optional<Samples>)> heard)
{
    // One pending wait only: a second capture while one is on its way would strand the first.
    if (isBusy()) {
        heard(std::nullopt);
        return;
    }
    m_starting = true;
    // Held here until the capture is armed, so that stop() can answer it at once.
    m_startWait = std::move(heard);
    const std::uint64_t token = m_captureToken;
    QPointer<SpeakingTurnCapture> self(this);
    // A moved token means stop() came in between and has answered the caller.
    prepare([self, token, word](bool ready) {
        if (!self || self->m_captureToken != token)
            return;
        if (!ready) {
            self->m_starting = false;
            std::exchange(self->m_startWait, nullptr)(std::nullopt);
            return;
        }
        self->warm([self, token, word](bool recording) {
            if (!self || self->m_captureToken != token)
                return;
            self->m_starting = false;
            auto done = std::exchange(self->m_startWait, nullptr);
            if (!recording) {
                done(std::nullopt);
                return;
            }
            self->armAutomatic(word, [self, done = std::move(done)](Segment segment) {
                if (!segment) {
                    done(std::nullopt);
                    return;
                }
                done(self->m_recorder->samples(segment->lower, segment->upper));
            });
        });
    });
}

void SpeakingTurnCapture::listen(const QString &word, std::function<void(std::optional<Samples>)> heard)
{
    if (isBusy()) {
        heard(std::nullopt);
        return;
    }
    armAutomatic(word, [this, heard = std::move(heard)](Segment segment) {
        if (!segment) {
            heard(std::nullopt);
            return;
        }
        // The capture is over; the screen's judgement of the take is not the turn's.
        m_turn.setState(State::idle);
        heard(m_recorder->samples(segment->lower, segment->upper));
    });
}

void SpeakingTurnCapture::waitForPress()
{
    if (isBusy())
        return;
    m_mode = Mode::waiting;
    if (watched())
        startWatch();
}

void SpeakingTurnCapture::cutOnArming()
{
    if (bufferedSeconds() > SpeakCapture::kCutOnArming)
        m_recorder->clearSamples();
}

void SpeakingTurnCapture::armAutomatic(const QString &word, std::function<void(Segment)> take)
{
    cutOnArming();
    m_turn.forgetTake();
    const std::uint64_t token = ++m_captureToken;
    m_armedAt = bufferedSeconds();
    m_trigger = SpeakCapture::triggerFor(word);
    m_turn.setHearing(false);
    m_mode = Mode::automatic;
    m_turn.setState(State::listening);
    startWatch();

    // Nothing can arrive between arming and this: both run without returning to the event loop.
    m_continuation = [this, token, word, take = std::move(take)](Segment segment) {
        const bool wasAutomatic = m_mode == Mode::automatic && m_captureToken == token;
        m_mode = Mode::none;
        m_turn.setLevel(0);
        m_watchdog.cancel();
        releaseMicrophone();
        if (!segment) {
            if (wasAutomatic && m_turn.state() == State::listening) {
                m_turn.setState(State::nothingHeard);
                Log::info(Log::Area::check, Log::quote(word) + QStringLiteral(" nothing heard"));
            }
        }
        take(segment);
    };
}

void SpeakingTurnCapture::resume(Segment segment)
{
    if (!m_continuation)
        return;
    // Taken out first: whatever the resumed capture does, this wait is resumed once.
    const auto continuation = std::exchange(m_continuation, nullptr);
    continuation(segment);
}

// ---- Chunks

void SpeakingTurnCapture::handleChunk(double levelDBFS, double secondsHeld)
{
    if (m_heardChunk)
        m_heardChunk(levelDBFS, secondsHeld);
    m_lastChunkAt = m_clock->now();
    if (m_mode == Mode::none || m_mode == Mode::waiting) {
        m_turn.setLevel(0);
        if (secondsHeld > SpeakCapture::kCutWhileIdle)
            m_recorder->clearSamples();
        return;
    }
    m_turn.setLevel(SpeakCapture::meterLevel(levelDBFS));
    if (m_mode == Mode::hold)
        return;
    const double sinceArming = secondsHeld - m_armedAt;
    // A hair below the lead: recorder times are sums of chunk lengths.
    if (sinceArming < m_settings.feedLead() - 1e-9)
        return;
    const SpeechTrigger::Event event = m_trigger.process(levelDBFS, sinceArming);
    if (event.kind == SpeechTrigger::Event::Kind::started)
        m_turn.setHearing(true);
    else if (event.kind == SpeechTrigger::Event::Kind::finished)
        resume(SpeakCapture::segment(event.range, m_armedAt));
    else if (event.kind == SpeechTrigger::Event::Kind::timeout)
        resume(std::nullopt);
}

// ---- Watchdog

void SpeakingTurnCapture::scheduleWatchdog()
{
    // The handle is owned here: no step runs once the capture is gone.
    m_watchdog = m_scheduler->after(SpeakCapture::kWatchdogStep, [this] { watchdog(); });
}

void SpeakingTurnCapture::startWatch()
{
    if (m_settings.restartsCounted() == SpeakingTurnRestarts::perCapture)
        m_restarts = 0;
    m_lastChunkAt = m_clock->now();
    scheduleWatchdog();
}

bool SpeakingTurnCapture::watched() const
{
    const State state = m_turn.state();
    if (m_mode == Mode::automatic)
        return state == State::listening;
    if (m_settings.watch() != SpeakingTurnWatch::everyCapture)
        return false;
    return m_mode == Mode::waiting || (m_mode == Mode::hold && state == State::listening);
}

void SpeakingTurnCapture::giveUpOnMicrophone()
{
    m_turn.setState(State::micFailed);
    if (m_mode != Mode::automatic) {
        m_mode = Mode::none;
        m_turn.setLevel(0);
    }
    resume(std::nullopt);
}

void SpeakingTurnCapture::watchdog()
{
    if (!watched())
        return;
    if (m_clock->now().secondsSince(m_lastChunkAt) <= SpeakCapture::kStallSeconds) {
        scheduleWatchdog();
        return;
    }
    if (m_restarts >= m_settings.mostRestarts()) {
        // A microphone that stays silent after every restart would keep the check listening for ever.
        Log::error(Log::Area::mic, QStringLiteral("no audio after %1 restarts").arg(m_restarts));
        giveUpOnMicrophone();
        return;
    }
    ++m_restarts;
    Log::warn(Log::Area::check, QStringLiteral("no audio for 1.5 s → restarting microphone"));
    m_recorder->restart([self = QPointer(this), token = m_captureToken] {
        if (self)
            self->afterRestart(token);
    });
}

void SpeakingTurnCapture::afterRestart(std::uint64_t token)
{
    if (m_captureToken != token || !watched())
        return;
    if (!m_recorder->state().is(RecorderState::Case::recording)) {
        // No chunk will come, so the trigger would never time out.
        giveUpOnMicrophone();
        return;
    }
    installChunkHandler();
    if (m_mode == Mode::automatic) {
        m_armedAt = bufferedSeconds();
        m_trigger = SpeechTrigger(m_trigger.settings); // the same capture's settings, fresh
        m_turn.setHearing(false);
    }
    m_lastChunkAt = m_clock->now();
    scheduleWatchdog();
}

// ---- Hold capture

void SpeakingTurnCapture::beginHold(const Prepare &prepare)
{
    if (isBusy())
        return;
    m_holdReleased = false;
    m_starting = true;
    const std::uint64_t token = m_captureToken;
    QPointer<SpeakingTurnCapture> self(this);
    prepare([self, token](bool ready) {
        if (!self || self->m_captureToken != token)
            return;
        if (!ready || self->m_holdReleased) {
            self->m_starting = false;
            return;
        }
        self->warm([self, token](bool recording) {
            if (!self || self->m_captureToken != token)
                return;
            self->m_starting = false;
            if (!recording)
                return;
            if (self->m_holdReleased) {
                self->releaseMicrophone();
                self->m_turn.setState(State::holdHint);
                return;
            }
            self->armHold();
        });
    });
}

void SpeakingTurnCapture::armHold()
{
    cutOnArming();
    m_turn.forgetTake();
    ++m_captureToken;
    // Counted in samples, so the pre-roll is exact.
    const auto held = static_cast<std::ptrdiff_t>(m_recorder->samples().size());
    m_armedAt = static_cast<double>(std::max<std::ptrdiff_t>(0, held - SpeakCapture::kHoldPreRollSamples)) /
                AudioRecorder::kSampleRate;
    m_mode = Mode::hold;
    m_turn.setState(State::listening);
    // A hold armed from the wait for the press goes on with that watch.
    if (watched() && !m_watchdog.isActive())
        startWatch();
}

std::optional<SpeakingTurnCapture::Samples> SpeakingTurnCapture::endHold()
{
    m_holdReleased = true;
    if (m_mode != Mode::hold)
        return std::nullopt;
    m_mode = Mode::none;
    m_turn.setLevel(0);
    m_watchdog.cancel();
    releaseMicrophone();
    // Nothing cuts the buffer while a hold runs, so the span starts inside it.
    Samples span = m_recorder->samples(m_armedAt, bufferedSeconds());
    if (double(span.size()) > m_settings.shortestHold() * AudioRecorder::kSampleRate)
        return span;
    m_turn.setState(State::holdHint);
    return std::nullopt;
}

// ---- Stop

void SpeakingTurnCapture::releaseMicrophone()
{
    // The take stays in the stopped recorder's buffer.
    if (m_settings.microphone() == SpeakingTurnMicrophone::releasedAfterTake)
        m_recorder->stop(true);
}

void SpeakingTurnCapture::stop()
{
    // Moves the token first: callbacks of a capture still on its way now give up.
    ++m_captureToken;
    m_starting = false;
    m_turn.abandonModelWait();
    m_holdReleased = true;
    m_mode = Mode::none;
    m_turn.setLevel(0);
    m_watchdog.cancel();
    releaseMicrophone();
    const State state = m_turn.state();
    if (state == State::preparing || state == State::listening)
        m_turn.setState(State::idle);
    // Last: the capture is already none, so the interrupted check gives none without a word.
    if (auto waiting = std::exchange(m_startWait, nullptr))
        waiting(std::nullopt);
    resume(std::nullopt);
}

} // namespace quendal
