#pragma once
// Devices for screens under test: every input and output is a fake the test can reach, the
// voices are the catalog the test puts in place, and there is no translator. Nothing reaches the
// machine's microphone or speaker.
#include <memory>
#include <vector>

#include "app/audio/AudioDevices.h"
#include "support/FakeAudioInput.h"
#include "support/FakeAudioOutput.h"

namespace quendal::testing {

class FakeAudioDevices final : public AudioDevices {
public:
    std::shared_ptr<AudioInput> input() override { return inputs.emplace_back(std::make_shared<FakeAudioInput>()); }
    std::shared_ptr<AudioOutput> output() override
    {
        return outputs.emplace_back(std::make_shared<FakeAudioOutput>());
    }
    std::shared_ptr<VoiceCatalog> voices() override { return catalog; }
    std::shared_ptr<Translator> translator() override { return nullptr; }

    // Every one handed out, in order.
    std::vector<std::shared_ptr<FakeAudioInput>> inputs;
    std::vector<std::shared_ptr<FakeAudioOutput>> outputs;
    // None until the test puts one in place.
    std::shared_ptr<VoiceCatalog> catalog;
};

} // namespace quendal::testing
