#pragma once
// Where a speaking turn's microphone comes from: an input the screen gives, or the container's
// devices, which make a new input for each turn (the turns of one screen never share one). It
// has no empty state: a turn without a microphone cannot be described.
#include <concepts>
#include <cstddef>
#include <memory>
#include <variant>

#include "app/foundation/values/Required.h"

namespace quendal {

class AudioDevices;
class AudioInput;

class TurnMicrophone {
public:
    // The given input; a null one is refused here.
    template <class U>
        requires std::convertible_to<U *, AudioInput *>
    TurnMicrophone(std::shared_ptr<U> input) : m_source(Required<AudioInput>(std::move(input)))
    {
    }
    TurnMicrophone(Required<AudioInput> input) noexcept : m_source(std::move(input)) {}
    // A new input from `devices` for each turn; the devices must outlive the turns.
    TurnMicrophone(AudioDevices &devices) noexcept : m_source(Required<AudioDevices>(devices)) {}
    TurnMicrophone(std::nullptr_t) = delete;

    // The given input, or a new one from the devices.
    std::shared_ptr<AudioInput> open() const;

private:
    std::variant<Required<AudioInput>, Required<AudioDevices>> m_source;
};

} // namespace quendal
