#pragma once
// A speaking turn on a fake microphone in virtual time, with the model loaded and the assessment
// keeping its takes: the captures' and the turn's tests drive it with steady levels.
#include <cmath>
#include <memory>
#include <optional>

#include <QTest>

#include "app/foundation/time/SerialQueue.h"
#include "app/speech/turn/SpeakingTurn.h"
#include "tests/app/speech/FakeSpeechModels.h"
#include "tests/support/FakeAudioInput.h"
#include "tests/support/TempAppEnvironment.h"

namespace quendal::testing {

inline constexpr double kQuiet = -60;
inline constexpr double kSpeech = -20;

inline float amplitude(double levelDBFS) { return static_cast<float>(std::pow(10.0, levelDBFS / 20)); }

// The captures are about spans, not sound: the steady test levels have no noise floor under
// them, so the turn's gate here asks only for the length of a take.
inline SpeakingTurnSettings lengthOnly()
{
    QualityThresholds limits;
    limits.minActiveSeconds = 0;
    limits.minPeakDBFS = -200;
    limits.minSpeechLevelDBFS = -200;
    limits.minSpeechAboveNoiseDB = -200;
    limits.minSNRDB = -200;
    limits.minSteadySNRDB = -200;
    limits.minFastestFallDB = -200;
    return SpeakingTurnSettings::create(limits, SpeakingTurnJudge::assessment);
}

// A turn on a fake microphone, with the model loaded and the assessment keeping its takes.
struct Rig {
    explicit Rig(SpeakingTurnSettings settings = lengthOnly())
    {
        models.load();
        assessments.answer = "0055111222000"; // "nass" spoken clearly
        check = std::make_unique<SpeakingTurn>(
            settings, SpeakingTurn::Services{env.sharedTime(), env.sharedTime(), worker, assessments.factory(), mic});
    }

    // Sends `seconds` of a steady level in chunks of `chunk` frames and lets them arrive.
    void feed(double levelDBFS, double seconds, qsizetype chunk = 1600)
    {
        const auto frames = static_cast<std::size_t>(std::llround(seconds * 16000));
        mic->setAudio(FakeAudioInput::floatFormat(16000, 1),
                      std::vector<float>(frames, amplitude(levelDBFS)));
        mic->deliverAll(chunk);
        settle();
    }

    void advance(double seconds) { env.time().advance(std::chrono::milliseconds(std::llround(seconds * 1000))); }

    // Starts a hands-free capture of "nass"; the answer lands in `answer`.
    void startCheck()
    {
        answer.reset();
        check->check("nass", std::nullopt, models, [this](std::optional<SpeakOutcome> outcome) { answer = std::move(outcome); });
    }
    void startHold() { check->beginHold(models); }
    void endHold()
    {
        answer.reset();
        check->endHold("nass", std::nullopt, models, [this](std::optional<SpeakOutcome> outcome) { answer = std::move(outcome); });
    }
    // Waits for an assessment started on the worker.
    bool waitForAnswer() { return QTest::qWaitFor([this] { return answer.has_value(); }, 10000); }

    bool warmed()
    {
        std::optional<bool> result;
        check->warm([&](bool ok) { result = ok; });
        settle();
        return result.value_or(false);
    }

    std::size_t held() const { return check->recorder().samples().size(); }

    // The lines of one area ("check", "mic").
    QStringList lines(const char *area) const
    {
        QStringList out;
        for (const QString &line : env.logLines())
            if (line.contains(QStringLiteral(" %1: ").arg(QLatin1String(area))))
                out.append(line);
        return out;
    }

    TempAppEnvironment env;
    SerialQueue worker{QStringLiteral("test.capture")};
    FakeSpeechModels models;
    FakeAssessments assessments;
    std::shared_ptr<FakeAudioInput> mic = std::make_shared<FakeAudioInput>();
    std::unique_ptr<SpeakingTurn> check;
    std::optional<std::optional<SpeakOutcome>> answer;
};

} // namespace quendal::testing
