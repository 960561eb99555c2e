#pragma once
// The small audio graph behind every playback at an adjustable rate: an output (the engine),
// a player node that plays scheduled sample ranges, and a time-pitch stage between them.
// Used on the user-interface thread; the output renders the chain on its audio thread under
// one short lock. Completions of scheduled ranges arrive later as queued calls on the
// application's thread, also for ranges that stop() removed.
#include <cstdint>
#include <memory>
#include <optional>

#include "app/audio/AudioOutput.h"
#include "app/audio/PlayerNode.h"

namespace quendal {

class PlaybackGraph {
public:
    // `sampleRate` is the format every scheduled range is in; 0 lets the first start() choose.
    explicit PlaybackGraph(std::shared_ptr<AudioOutput> output, int sampleRate = 0);
    ~PlaybackGraph();
    PlaybackGraph(const PlaybackGraph &) = delete;
    PlaybackGraph &operator=(const PlaybackGraph &) = delete;

    // The engine. start() starts the output at `sampleRate` (or the graph's fixed rate) unless
    // it already runs at that rate; false when the device refuses.
    bool isRunning() const;
    bool start(int sampleRate = 0);
    // The rate the graph renders at; 0 before the first start of a graph without a fixed rate.
    int sampleRate() const;

    // The player node.
    void schedule(PlayerNode::Samples samples, std::int64_t first, std::int64_t count,
                  PlayerNode::Completion completion);
    void play();
    void stop();
    bool isPlaying() const;
    // Seconds of output since play() (player sample time ÷ rate); absent before the first
    // render after play() and while stopped.
    std::optional<double> playerTime() const;

    // The time-pitch stage: 1 = normal speed; takes effect at the next render.
    void setRate(float rate);
    float rate() const;

private:
    struct Chain;
    std::shared_ptr<AudioOutput> m_output;
    std::shared_ptr<Chain> m_chain;
    int m_fixedRate;
};

} // namespace quendal
