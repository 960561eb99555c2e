/*
 * Hands out the turn's microphone by looking at which of the two sources the variant holds.
 */
#include "app/speech/turn/TurnMicrophone.h"

#include "app/audio/AudioDevices.h"

namespace quendal {

std::shared_ptr<AudioInput> TurnMicrophone::open() const
{
    if (const auto *given = std::get_if<Required<AudioInput>>(&m_source))
        return given->shared();
    return std::get<Required<AudioDevices>>(m_source)->input();
}

} // namespace quendal
