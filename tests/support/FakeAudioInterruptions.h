#pragma once
// Interruptions the test starts and ends by hand:
//   rig.interruptions->begin();  …  rig.interruptions->end();
#include "app/audio/AudioInterruptions.h"

namespace quendal::testing {

class FakeAudioInterruptions final : public AudioInterruptions {
public:
    bool interrupted() const override { return m_interrupted; }

    void begin()
    {
        m_interrupted = true;
        emit began();
    }
    void end()
    {
        m_interrupted = false;
        emit ended();
    }

private:
    bool m_interrupted = false;
};

} // namespace quendal::testing
