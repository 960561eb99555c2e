#pragma once
// The sentence pack of one level L: "sentences-L.json" maps clip keys to clips, and
// "sentences-L.bin" is the plain concatenation of the clips' complete M4A files (no header,
// index or padding). Decoding is strict: a missing key or a value of the wrong type (an offset
// with a fraction) fails the whole index.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/audio/PackData.h"
#include "core/json/StrictJson.h"

namespace quendal {

// One recorded sentence: bytes [o, o + b) of the data file are its M4A file; d (seconds) and
// v (the voice) are carried along but not used for playing.
struct SentenceClip {
    std::int64_t o = 0;
    std::int64_t b = 0;
    double d = 0;
    std::string v;

    // The clip lies wholly within `size` bytes of data (never true for a negative offset or
    // length).
    bool fitsIn(std::int64_t size) const;

    bool operator==(const SentenceClip &) const = default;
    static SentenceClip decode(const json::Node &n);
};

using SentenceClipTable = std::map<std::string, SentenceClip>;

// The decoded index file.
struct SentenceIndex {
    SentenceClipTable clips;
};

// One loaded level: its index, its data (mapped when possible) and the data file's size at
// loading.
struct SentencePack {
    SentenceClipTable clips;
    std::shared_ptr<const PackData> data;
    std::int64_t size = 0;
};

// Throws json::DecodeError naming `fileName`.
SentenceIndex decodeSentenceIndex(std::string_view text, std::string_view fileName);

} // namespace quendal
