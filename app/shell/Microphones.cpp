/*
 * Chooses, each time a microphone is asked for, between the maker in one process-wide slot and the
 * system's input.
 */
#include "app/shell/Microphones.h"

#include <utility>

#include "app/audio/QtAudioInput.h"

namespace quendal::Microphones {
namespace {

Maker &slot()
{
    static Maker maker;
    return maker;
}

} // namespace

std::shared_ptr<AudioInput> make()
{
    if (const Maker &maker = slot())
        return maker();
    return std::make_shared<QtAudioInput>();
}

void setMaker(Maker maker) { slot() = std::move(maker); }

} // namespace quendal::Microphones
