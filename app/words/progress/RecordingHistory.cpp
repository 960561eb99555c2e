/*
 * Arranges saved takes for the recordings screens and words the verdict of one take. groups()
 * collects takes by lower-cased text, sorts each group and then the groups themselves;
 * recordingsOf() picks the takes of one text by the store's own key. Both return copies, so later
 * changes in the store do not reach them.
 */
#include "app/words/progress/RecordingHistory.h"

#include <algorithm>
#include <map>

#include "app/foundation/stores/RecordingStore.h"
#include "core/text/UnicodeText.h"

namespace quendal::RecordingHistory {
namespace {

// Takes with equal dates rank as equal, and the stable sorts then leave them in their incoming
// order.
bool newerFirst(const SavedRecording &a, const SavedRecording &b) { return a.date > b.date; }

} // namespace

QString freeSpeechTitle() { return QStringLiteral("Free speech"); }

QString titleOf(const std::string &text) { return text.empty() ? freeSpeechTitle() : QString::fromStdString(text); }

std::vector<Group> groups(const std::vector<SavedRecording> &recordings)
{
    std::map<std::string, std::vector<SavedRecording>> byKey;
    for (const SavedRecording &recording : recordings)
        byKey[text::toLower(recording.text)].push_back(recording);
    std::vector<Group> groups;
    groups.reserve(byKey.size());
    for (auto &[key, takes] : byKey) {
        std::stable_sort(takes.begin(), takes.end(), newerFirst);
        // Braced values are evaluated left to right, so the title is read before the takes are
        // moved away. front() exists because a key is only created together with a take.
        groups.push_back({key, titleOf(takes.front().text), std::move(takes)});
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group &a, const Group &b) { return newerFirst(a.recordings.front(), b.recordings.front()); });
    return groups;
}

std::vector<SavedRecording> recordingsOf(const RecordingStore &store, const QString &text)
{
    const std::string key = RecordingStore::textKey(text.toStdString());
    std::vector<SavedRecording> takes;
    for (const SavedRecording &recording : store.recordings())
        if (RecordingStore::textKey(recording.text) == key)
            takes.push_back(recording);
    std::stable_sort(takes.begin(), takes.end(), newerFirst);
    return takes;
}

QString verdictText(const SavedRecording &recording)
{
    // The verdict goes before the quality, which is looked at only when none of the three known
    // verdicts matches.
    if (recording.verdict == "fine")
        return QStringLiteral("Sounds right");
    if (recording.verdict == "flagged")
        return QStringLiteral("One sound stood out");
    if (recording.verdict == "uncertain")
        return QStringLiteral("Not clear yet");
    return recording.quality == "ok" ? QStringLiteral("Not assessed")
                                     : QStringLiteral("Recording quality was not sufficient");
}

} // namespace quendal::RecordingHistory
