#pragma once
// The kept takes as the recordings screens show them: grouped by their text in lower case (not
// trimmed: texts that differ only by blanks stay apart), each group newest first and the groups
// by their newest take; the verdict line of one take. Pure.
#include <string>
#include <vector>

#include <QString>

#include "app/foundation/stores/SavedRecording.h"

namespace quendal {

class RecordingStore;

namespace RecordingHistory {

struct Group {
    std::string id;                         // the texts' lower-cased form
    QString title;                          // the newest take's text, "Free speech" when empty
    std::vector<SavedRecording> recordings; // newest first
};

// "Free speech": the title of takes without a text.
QString freeSpeechTitle();
// `text`, or "Free speech" when it is empty.
QString titleOf(const std::string &text);

// The store's takes (in its order) in groups, the group with the newest take first.
std::vector<Group> groups(const std::vector<SavedRecording> &recordings);

// The takes whose text has the key of `text` (RecordingStore::textKey), newest first. Read from
// the list itself, so it is right in the middle of a change too.
std::vector<SavedRecording> recordingsOf(const RecordingStore &store, const QString &text);

// "Sounds right", "One sound stood out", "Not clear yet" by verdict; without one "Not assessed"
// for a usable take and "Recording quality was not sufficient" otherwise.
QString verdictText(const SavedRecording &recording);

} // namespace RecordingHistory
} // namespace quendal
