#pragma once
// The records of the package's reference voices. "voices.json" maps word keys to speaker
// recordings (complete M4A files inside "voices.bin"); "references.json" maps word keys to
// reference clips (16 kHz signed 16-bit little-endian samples inside "references.bin"), with
// optional phone spans and stress. Keys are stored already normalised (normalizedReferenceKey).
// Decoding is strict: a missing required key or a value of the wrong type fails the whole file.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"

namespace quendal {

// One phone of a clip: label, start and end in seconds from the clip's first sample.
struct ReferencePhoneSpan {
    std::string c;
    double s = 0;
    double e = 0;

    static constexpr auto fields()
    {
        return std::tuple{json::field("c", &ReferencePhoneSpan::c), json::field("s", &ReferencePhoneSpan::s),
                          json::field("e", &ReferencePhoneSpan::e)};
    }
};

// One recorded reference word in "references.bin".
struct ReferenceClip {
    std::string word;
    std::int64_t offset = 0;
    std::int64_t bytes = 0;
    std::string author;
    std::string license;
    std::string url;
    std::optional<std::vector<ReferencePhoneSpan>> phones;
    std::optional<std::int64_t> stress;

    // bytes / 2; an odd last byte is ignored, a negative length holds nothing.
    std::int64_t sampleCount() const { return bytes > 0 ? bytes / 2 : 0; }

    static constexpr auto fields()
    {
        return std::tuple{json::field("word", &ReferenceClip::word),       json::field("offset", &ReferenceClip::offset),
                          json::field("bytes", &ReferenceClip::bytes),     json::field("author", &ReferenceClip::author),
                          json::field("license", &ReferenceClip::license), json::field("url", &ReferenceClip::url),
                          json::field("phones", &ReferenceClip::phones),   json::field("stress", &ReferenceClip::stress)};
    }
};

// One speaker recording: bytes [o, o + b) of "voices.bin" are one complete M4A file.
struct ReferenceVoice {
    std::string w;
    std::int64_t o = 0;
    std::int64_t b = 0;
    std::string a;
    std::string l;
    std::string u;

    static constexpr auto fields()
    {
        return std::tuple{json::field("w", &ReferenceVoice::w), json::field("o", &ReferenceVoice::o),
                          json::field("b", &ReferenceVoice::b), json::field("a", &ReferenceVoice::a),
                          json::field("l", &ReferenceVoice::l), json::field("u", &ReferenceVoice::u)};
    }
};

// The top level of a package index file: its table under "clips", and "synthetic": true when a
// speech engine rendered its clips rather than a person speaking them (absent: recorded); other
// keys are ignored.
template <class Table> struct PackIndexDocument {
    Table clips;
    bool synthetic = false;
    static PackIndexDocument decode(const json::Node &n)
    {
        return {n.template required<Table>("clips"), n.template optional<bool>("synthetic").value_or(false)};
    }
};

using ReferenceClipTable = std::map<std::string, ReferenceClip>;
using ReferenceVoiceTable = std::map<std::string, ReferenceVoice>;

// The tables of "references.json" and "voices.json" (the key "clips"; others are ignored).
// Throw json::DecodeError naming the file.
ReferenceClipTable decodeReferenceIndex(std::string_view text);
ReferenceVoiceTable decodeVoiceIndex(std::string_view text);
// The same files whole, with their "synthetic" mark.
PackIndexDocument<ReferenceClipTable> decodeReferenceDocument(std::string_view text);
PackIndexDocument<ReferenceVoiceTable> decodeVoiceDocument(std::string_view text);

} // namespace quendal
