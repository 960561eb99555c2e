#pragma once
// One kept take of the learner's voice, as listed in "Recordings/index.json". The audio itself
// is a WAVE file (32-bit float, 16 kHz, mono) named "<UUID>.wav" in the Recordings folder.
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QVariantMap>

#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"
#include "core/text/Uuid.h"
#include "core/time/Instant.h"

namespace quendal {

struct SavedRecording {
    // One word's time span in the take, in seconds from its start.
    struct WordSpan {
        std::string word;
        double start = 0;
        double end = 0;

        static constexpr auto fields()
        {
            return std::tuple{json::field("word", &WordSpan::word),
                              json::field("start", &WordSpan::start),
                              json::field("end", &WordSpan::end)};
        }
    };

    Uuid id;
    std::string text;                 // what was spoken; empty for free speech
    Instant date;                     // when the take was saved
    double duration = 0;              // seconds
    std::string fileName;             // "<UUID>.wav" inside the Recordings folder
    std::string quality;              // the recording verdict's name, not interpreted here
    std::optional<std::string> verdict; // "fine", "uncertain" or "flagged" once assessed
    std::vector<WordSpan> words;      // filled by free speech only


    // Every member but "verdict" required; unknown members ignored.
    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &SavedRecording::id),
                          json::field("text", &SavedRecording::text),
                          json::field("date", &SavedRecording::date),
                          json::field("duration", &SavedRecording::duration),
                          json::field("fileName", &SavedRecording::fileName),
                          json::field("quality", &SavedRecording::quality),
                          json::field("verdict", &SavedRecording::verdict),
                          json::field("words", &SavedRecording::words)};
    }

    // "<UUID upper case>.wav": the name a new take's file gets.
    static std::string fileNameFor(const Uuid &id);
    // Whether `name` is a take's file name: a UUID (any case) followed by ".wav", nothing else.
    // Only such names are ever joined to the Recordings folder.
    static bool isTakeFileName(const std::string &name);

    // For the views: the fields under their names ("date" in seconds since 1970, "words" a list
    // of maps; "verdict" only when present).
    QVariantMap toVariant() const;
    // Every name toVariant() may use, in field order.
    static QList<QByteArray> viewRoles();
};

} // namespace quendal
