#pragma once
// The practice screen's outputs for tests: a log of what was silenced and played, a prompt the
// test ends by hand, and a take loader that can be made to fail.
#include <stdexcept>

#include <QString>
#include <QStringList>

#include "app/practice/PracticeAudio.h"

namespace quendal::testing {

class FakePracticeAudio final : public PracticeAudio {
public:
    QStringList calls;
    bool prompting = false; // the prompt sounds until the test clears this
    bool failLoad = false;
    QString loaded;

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
};

} // namespace quendal::testing
