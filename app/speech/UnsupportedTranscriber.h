#pragma once
// The transcriber of a package store without a phoneme model runtime: it starts unknown, like
// any transcriber, and a refresh finds no recognition for the learning language. Nothing to
// install.
#include "app/package/Transcriber.h"

namespace quendal {

class UnsupportedTranscriber final : public Transcriber {
public:
    using Transcriber::Transcriber;

    TranscriberState state() const override { return m_state; }
    void refreshStatus(Done done) override;
    void downloadAssets(Done done) override;

private:
    TranscriberState m_state = TranscriberState::unknown();
};

} // namespace quendal
