#pragma once
// Changes the playback rate without changing the pitch (SoundTouch's tempo). At rate 1 the sound
// passes through untouched, so normal-speed playback is sample-exact. Not thread-safe by itself.
#include <functional>
#include <memory>

namespace soundtouch {
class SoundTouch;
}

namespace quendal {

class TimePitch {
public:
    // Pulls up to `frames` frames of source into `out`; returns how many (0 = nothing left now).
    using Source = std::function<int(float *out, int frames)>;

    explicit TimePitch(int sampleRate);
    ~TimePitch();

    void setRate(float rate) { m_rate = rate; }
    float rate() const { return m_rate; }

    // Fills `frames` frames of `out` from `source` at the current rate; frames the source cannot
    // supply stay as they are (the caller zeroes the buffer first). Returns the frames written.
    int render(float *out, int frames, const Source &source);
    // Drops any sound held inside (a stop, a jump).
    void reset();

private:
    std::unique_ptr<soundtouch::SoundTouch> m_stretch;
    float m_rate = 1.0f;
    bool m_stretching = false;
    bool m_flushed = false;
};

} // namespace quendal
