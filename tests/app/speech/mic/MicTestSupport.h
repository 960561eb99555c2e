#pragma once
// What the microphone and recording control tests share: a speaking check whose state and level
// the test sets directly, in a settings file of the test's own.
#include <memory>

#include "app/foundation/time/SerialQueue.h"
#include "app/speech/SpeakCheck.h"
#include "app/speech/SpeechSettings.h"
#include "tests/support/FakeAudioInput.h"
#include "tests/support/TempAppEnvironment.h"

namespace quendal::testing {

// A check that only shows states: nothing captures or assesses.
class ShownCheck final : public SpeakCheck {
public:
    ShownCheck(std::shared_ptr<VirtualTime> time, SerialQueue &worker)
        : SpeakCheck(Services{time, time, worker, {}, std::make_shared<FakeAudioInput>()})
    {
    }
    using SpeakCheck::setLevel;
    using SpeakCheck::setHearing;
};

// A fresh settings file, the test's speech settings over it (QML's too) and a check to show.
struct MicTestEnvironment {
    MicTestEnvironment() { SpeechSettings::shareWithQml(&speech); }

    TempAppEnvironment env;
    SpeechSettings speech{env.settings(), nullptr};
    SerialQueue worker{QStringLiteral("test.mic")};
    ShownCheck check{env.sharedTime(), worker};
};

} // namespace quendal::testing
