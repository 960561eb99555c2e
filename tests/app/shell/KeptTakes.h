#pragma once
// Takes put into a recording store as the recording screens leave them: a file for each in the
// store's folder, the list newest first, the totals measured.
#include <string>
#include <vector>

#include <QUuid>
#include <gtest/gtest.h>

#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/TakeFiles.h"

namespace quendal::testing {

// One take per text, each older than the one before; returns the list the store now keeps.
inline std::vector<SavedRecording> keepTakes(RecordingStore &store, const std::vector<std::string> &texts,
                                             double seconds = 0.25)
{
    std::vector<SavedRecording> list;
    for (const std::string &text : texts) {
        const Uuid id = *Uuid::parse(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
        SavedRecording r{.id = id,
                         .text = text,
                         .date = Instant::fromReferenceSeconds(800'000'000.0 - double(list.size())),
                         .duration = seconds,
                         .fileName = SavedRecording::fileNameFor(id),
                         .quality = "ok"};
        EXPECT_TRUE(writeTake(store.filePath(r), seconds));
        list.push_back(r);
    }
    store.setRecordings(list);
    store.rebuildByText();
    store.recomputeTotalBytes();
    return list;
}

} // namespace quendal::testing
