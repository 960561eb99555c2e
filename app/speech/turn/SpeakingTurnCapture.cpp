// The speaking check's captures: the microphone warm-up, the hands-free capture with the speech
// trigger, the hold capture, the chunk handler, the watchdog and stop. All on the user-interface
// thread; every callback holds the check weakly and gives up when a stop() or a newer capture
// came in between (the capture token moved).
#include "app/speech/turn/SpeakCapture.h"

#include <algorithm>

#include <QPointer>

#include "app/foundation/log/Log.h"
#include "app/speech/turn/SpeakingTurn.h"

namespace quendal {

namespace SpeakCapture {

SpeechTrigger standardTrigger() { return SpeechTrigger(SpeechTrigger::Settings{}); }

SpeechTrigger triggerFor(const QString &text)
{
    SpeechTrigger::Settings settings;
    const auto words = double(text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    settings.maxSpeech = std::max(settings.maxSpeech, 1.0 + kSecondsPerWord * words);
    return SpeechTrigger(settings);
}

double meterLevel(double levelDBFS) { return std::clamp((levelDBFS + 50.0) / 40.0, 0.0, 1.0); }

SpeechTrigger::Range segment(const SpeechTrigger::Range &range, double armedAt)
{
    return {std::max(0.0, armedAt + std::max(range.lower, -0.15)), armedAt + std::max(range.upper, range.lower + 0.05)};
}

} // namespace SpeakCapture

// Everyone waiting for one microphone start.
struct SpeakingTurn::WarmUp {
    std::vector<std::function<void(bool)>> waiters;
};

namespace {

using Done = std::function<void(std::optional<SpeakOutcome>)>;

} // namespace

bool SpeakingTurn::isBusy() const { return m_starting || m_state == State::listening || m_state == State::assessing; }

double SpeakingTurn::bufferedSeconds() const
{
    return static_cast<double>(m_recorder->samples().size()) / AudioRecorder::kSampleRate;
}

// ---- Warm-up

void SpeakingTurn::waitForModelIfJudged(SpeechModels &models, std::function<void(bool)> done)
{
    // A take that is only to be heard, or recognised or scored by the screen, never reaches the
    // model; without the wait, assess() tells.
    if (!m_settings.needsModel() || !m_settings.waitsForModel()) {
        done(true);
        return;
    }
    waitForModel(models, std::move(done));
}

void SpeakingTurn::warm(std::function<void(bool)> done)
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

void SpeakingTurn::finishWarmUp(const std::shared_ptr<WarmUp> &warmUp)
{
    if (m_warming == warmUp)
        m_warming.reset();
    const bool recording = m_recorder->state().is(RecorderState::Case::recording);
    if (recording) {
        installChunkHandler();
    } else {
        setState(m_recorder->state().is(RecorderState::Case::denied) ? State::micDenied : State::micFailed);
        Log::error(Log::Area::mic, QStringLiteral("start failed (") + m_recorder->state().text() + QLatin1Char(')'));
    }
    for (auto &waiter : std::exchange(warmUp->waiters, {}))
        waiter(recording);
}

void SpeakingTurn::installChunkHandler()
{
    m_recorder->setOnChunk([self = QPointer(this)](double levelDBFS, double secondsHeld) {
        if (self)
            self->handleChunk(levelDBFS, secondsHeld);
    });
}

// ---- Hands-free capture

void SpeakingTurn::check(const QString &word, std::optional<Article> article, SpeechModels &models, Done done)
{
    // One pending wait only: a second capture while one is on its way would strand the first.
    if (isBusy()) {
        done(std::nullopt);
        return;
    }
    m_starting = true;
    // Held here until the capture is armed, so that stop() can answer it at once.
    m_startWait = std::move(done);
    const std::uint64_t token = m_captureToken;
    QPointer<SpeakingTurn> self(this);
    // A moved token means stop() came in between and has answered the caller.
    waitForModelIfJudged(models, [self, token, word, article, &models](bool ready) {
        if (!self || self->m_captureToken != token)
            return;
        if (!ready) {
            self->m_starting = false;
            std::exchange(self->m_startWait, nullptr)(std::nullopt);
            return;
        }
        self->warm([self, token, word, article, &models](bool recording) {
            if (!self || self->m_captureToken != token)
                return;
            self->m_starting = false;
            Done done = std::exchange(self->m_startWait, nullptr);
            if (!recording) {
                done(std::nullopt);
                return;
            }
            self->armAutomatic(word, [self, word, article, &models, done = std::move(done)](Segment segment) {
                if (!segment) {
                    done(std::nullopt);
                    return;
                }
                self->assess(self->m_recorder->samples(segment->lower, segment->upper), word, article, models, done);
            });
        });
    });
}

void SpeakingTurn::listen(const QString &word, std::function<void(std::optional<std::vector<float>>)> heard)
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
        setState(State::idle);
        heard(m_recorder->samples(segment->lower, segment->upper));
    });
}

void SpeakingTurn::waitForPress()
{
    if (isBusy())
        return;
    setCapture(Capture::waiting);
    if (watched())
        startWatch();
}

void SpeakingTurn::hearRecorder() { installChunkHandler(); }

void SpeakingTurn::cutOnArming()
{
    if (bufferedSeconds() > SpeakCapture::kCutOnArming)
        m_recorder->clearSamples();
}

void SpeakingTurn::armAutomatic(const QString &word, std::function<void(Segment)> take)
{
    cutOnArming();
    m_take.reset();
    const std::uint64_t token = ++m_captureToken;
    setArmedAt(bufferedSeconds());
    m_trigger = SpeakCapture::triggerFor(word);
    setHearing(false);
    setCapture(Capture::automatic);
    setState(State::listening);
    startWatch();

    // Nothing can arrive between arming and this: both run without returning to the event loop.
    m_continuation = [this, token, word, take = std::move(take)](Segment segment) {
        const bool wasAutomatic = m_capture == Capture::automatic && m_captureToken == token;
        setCapture(Capture::none);
        setLevel(0);
        m_watchdog.cancel();
        releaseMicrophone();
        if (!segment) {
            if (wasAutomatic && m_state == State::listening) {
                setState(State::nothingHeard);
                Log::info(Log::Area::check, Log::quote(word) + QStringLiteral(" nothing heard"));
            }
        }
        take(segment);
    };
}

void SpeakingTurn::resume(Segment segment)
{
    if (!m_continuation)
        return;
    // Taken out first: whatever the resumed capture does, this wait is resumed once.
    const auto continuation = std::exchange(m_continuation, nullptr);
    continuation(segment);
}

// ---- Chunks

void SpeakingTurn::handleChunk(double levelDBFS, double secondsHeld)
{
    if (m_heardChunk)
        m_heardChunk(levelDBFS, secondsHeld);
    setLastChunkAt(m_clock->now());
    if (m_capture == Capture::none || m_capture == Capture::waiting) {
        setLevel(0);
        if (secondsHeld > SpeakCapture::kCutWhileIdle)
            m_recorder->clearSamples();
        return;
    }
    setLevel(SpeakCapture::meterLevel(levelDBFS));
    if (m_capture == Capture::hold)
        return;
    const double sinceArming = secondsHeld - m_armedAt;
    // A hair below the lead: recorder times are sums of chunk lengths.
    if (sinceArming < m_settings.feedLead() - 1e-9)
        return;
    const SpeechTrigger::Event event = m_trigger.process(levelDBFS, sinceArming);
    if (event.kind == SpeechTrigger::Event::Kind::started)
        setHearing(true);
    else if (event.kind == SpeechTrigger::Event::Kind::finished)
        resume(SpeakCapture::segment(event.range, m_armedAt));
    else if (event.kind == SpeechTrigger::Event::Kind::timeout)
        resume(std::nullopt);
}

// ---- Watchdog

void SpeakingTurn::scheduleWatchdog()
{
    // The handle is owned here: no step runs once the check is gone.
    m_watchdog = m_scheduler->after(SpeakCapture::kWatchdogStep, [this] { watchdog(); });
}

void SpeakingTurn::startWatch()
{
    if (m_settings.restartsCounted() == SpeakingTurnRestarts::perCapture)
        m_restarts = 0;
    setLastChunkAt(m_clock->now());
    scheduleWatchdog();
}

bool SpeakingTurn::watched() const
{
    if (m_capture == Capture::automatic)
        return m_state == State::listening;
    if (m_settings.watch() != SpeakingTurnWatch::everyCapture)
        return false;
    return m_capture == Capture::waiting || (m_capture == Capture::hold && m_state == State::listening);
}

void SpeakingTurn::giveUpOnMicrophone()
{
    setState(State::micFailed);
    if (m_capture != Capture::automatic) {
        setCapture(Capture::none);
        setLevel(0);
    }
    resume(std::nullopt);
}

void SpeakingTurn::watchdog()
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

void SpeakingTurn::afterRestart(std::uint64_t token)
{
    if (m_captureToken != token || !watched())
        return;
    if (!m_recorder->state().is(RecorderState::Case::recording)) {
        // No chunk will come, so the trigger would never time out.
        giveUpOnMicrophone();
        return;
    }
    installChunkHandler();
    if (m_capture == Capture::automatic) {
        setArmedAt(bufferedSeconds());
        m_trigger = SpeechTrigger(m_trigger.settings); // the same capture's settings, fresh
        setHearing(false);
    }
    setLastChunkAt(m_clock->now());
    scheduleWatchdog();
}

// ---- Hold capture

void SpeakingTurn::beginHold(SpeechModels &models)
{
    if (isBusy())
        return;
    setHoldReleased(false);
    m_starting = true;
    const std::uint64_t token = m_captureToken;
    QPointer<SpeakingTurn> self(this);
    waitForModelIfJudged(models, [self, token](bool ready) {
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
                self->setState(State::holdHint);
                return;
            }
            self->armHold();
        });
    });
}

void SpeakingTurn::armHold()
{
    cutOnArming();
    m_take.reset();
    ++m_captureToken;
    // Counted in samples, so the pre-roll is exact.
    const auto held = static_cast<std::ptrdiff_t>(m_recorder->samples().size());
    setArmedAt(static_cast<double>(std::max<std::ptrdiff_t>(0, held - SpeakCapture::kHoldPreRollSamples)) /
               AudioRecorder::kSampleRate);
    setCapture(Capture::hold);
    setState(State::listening);
    // A hold armed from the wait for the press goes on with that watch.
    if (watched() && !m_watchdog.isActive())
        startWatch();
}

void SpeakingTurn::endHold(const QString &word, std::optional<Article> article, SpeechModels &models, Done done)
{
    setHoldReleased(true);
    if (m_capture != Capture::hold) {
        done(std::nullopt);
        return;
    }
    setCapture(Capture::none);
    setLevel(0);
    m_watchdog.cancel();
    releaseMicrophone();
    // Nothing cuts the buffer while a hold runs, so the span starts inside it.
    std::vector<float> span = m_recorder->samples(m_armedAt, bufferedSeconds());
    if (double(span.size()) > m_settings.shortestHold() * AudioRecorder::kSampleRate) {
        assess(std::move(span), word, article, models, std::move(done));
        return;
    }
    setState(State::holdHint);
    done(std::nullopt);
}

// ---- Stop

void SpeakingTurn::releaseMicrophone()
{
    // The take stays in the stopped recorder's buffer.
    if (m_settings.microphone() == SpeakingTurnMicrophone::releasedAfterTake)
        m_recorder->stop(true);
}

void SpeakingTurn::stop()
{
    // Moves the token first: callbacks of a capture still on its way now give up.
    ++m_captureToken;
    m_starting = false;
    abandonModelWait();
    setHoldReleased(true);
    setCapture(Capture::none);
    setLevel(0);
    m_watchdog.cancel();
    releaseMicrophone();
    if (m_state == State::preparing || m_state == State::listening)
        setState(State::idle);
    // Last: the capture is already none, so the interrupted check gives none without a word.
    if (Done waiting = std::exchange(m_startWait, nullptr))
        waiting(std::nullopt);
    resume(std::nullopt);
}

} // namespace quendal
