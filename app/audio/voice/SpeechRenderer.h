#pragma once
// Renders a word or sentence with the system voice into the app's sample format (16 kHz mono
// float) instead of speaking it, so callers can treat it like a recording. Every call has its
// own synthesizer and accumulator; nothing is played and no speaker is involved.
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include <QFuture>
#include <QString>

#include "app/audio/voice/VoiceCatalog.h"
#include "app/foundation/time/Scheduler.h"

namespace quendal {

class SpeechRenderer {
public:
    // The samples, or none when nothing usable came out (never an empty list).
    using Result = std::optional<std::vector<float>>;

    static constexpr int kSampleRate = 16000;
    // A synthesizer that has not ended the speech by then gives up what it has.
    static constexpr std::chrono::milliseconds kTimeout{8000};
    // On that timeout only more than this many samples (0.1 s) count as a result.
    static constexpr std::size_t kTimeoutMinimum = 1600;

    // `scheduler` runs the timeout on the user-interface thread.
    SpeechRenderer(std::shared_ptr<VoiceCatalog> catalog, Scheduler &scheduler);

    // Renders the text with the selected voice at the normal rate, by the IPA when given. Call
    // on the user-interface thread; the future resolves exactly once, on the thread that ends
    // the wait (the synthesizer's at the end of the speech, this one at the timeout). Writes one
    // line to the log: "voice render done: <n> samples" or "voice render timeout after <n> samples".
    QFuture<Result> render(const QString &text, const std::optional<QString> &ipa = std::nullopt);

private:
    std::shared_ptr<VoiceCatalog> m_catalog;
    Scheduler &m_scheduler;
};

} // namespace quendal
