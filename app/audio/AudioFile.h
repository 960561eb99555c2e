#pragma once
// A sound file loaded for playback: its first channel as 32-bit floats at the file's own rate.
// Read with libsndfile (the recorder's WAVE takes and anything else it opens).
#include <memory>
#include <stdexcept>
#include <vector>

#include <QString>

namespace quendal {

class AudioFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AudioFile {
    std::shared_ptr<const std::vector<float>> samples = std::make_shared<const std::vector<float>>();
    int sampleRate = 16000;

    // Frames ÷ rate, in seconds.
    double duration() const;

    // Reads the whole file; throws AudioFileError when it cannot be opened or read.
    static std::shared_ptr<const AudioFile> read(const QString &path);
    // A file made in memory (previews, tests).
    static std::shared_ptr<const AudioFile> fromSamples(std::vector<float> samples, int sampleRate);
};

} // namespace quendal
