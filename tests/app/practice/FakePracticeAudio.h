#pragma once
// The practice screen's outputs for tests: a log of what was silenced and played, a prompt the
// test ends by hand, a take loader that can be made to fail, a take and a reference whose
// playing and times the test sets, and the reference clip's spans.
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/practice/PracticePlayback.h"

namespace quendal::testing {

class FakePracticeAudio final : public PracticePlayback {
public:
    QStringList calls;
    bool prompting = false; // the prompt sounds until the test clears this
    bool failLoad = false;
    QString loaded;
    bool takeIsPlaying = false;
    std::optional<double> takeAt, referenceAt;
    std::optional<std::vector<std::pair<double, double>>> spans;
    bool hasReference = true;
    std::vector<float> scrubbed;

    void stopPlayer() override { calls << QStringLiteral("player"); }
    void stopSystemVoice() override { calls << QStringLiteral("voice"); }
    void endScrub() override { calls << QStringLiteral("scrub"); }
    void stopReferencePlayback() override { calls << QStringLiteral("reference"); }
    void leaveSessionToRecorder() override { calls << QStringLiteral("session"); }
    void playPrompt(const QString &text, double) override
    {
        calls << QStringLiteral("prompt ") + text;
        prompting = true;
    }
    bool promptPlaying() const override { return prompting; }
    void loadTake(const QString &path) override
    {
        if (failLoad)
            throw std::runtime_error("cannot open");
        loaded = path;
    }

    void playTake(double from, double to) override { calls << QStringLiteral("take %1-%2").arg(from).arg(to); }
    bool takePlaying() const override { return takeIsPlaying; }
    std::optional<double> takeTime() const override { return takeAt; }
    std::optional<std::vector<std::pair<double, double>>> referenceSpans(const QString &) const override { return spans; }
    bool playReferenceStretch(const QString &text, double from, double to, double rate) override
    {
        if (!hasReference)
            return false;
        calls << QStringLiteral("stretch %1 %2-%3 x%4").arg(text).arg(from).arg(to).arg(rate);
        return true;
    }
    std::optional<double> referenceTime() const override { return referenceAt; }
    void speak(const QString &text, double rate) override { calls << QStringLiteral("speak %1 x%2").arg(text).arg(rate); }
    void scrubSamples(std::vector<float> samples) override
    {
        calls << QStringLiteral("scrub samples %1").arg(samples.size());
        scrubbed = std::move(samples);
    }
    void scrubTo(double seconds) override { calls << QStringLiteral("scrub to %1").arg(seconds); }
};

} // namespace quendal::testing
