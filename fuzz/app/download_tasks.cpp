// The downloader's persisted task list ("downloads.json"), decoded as the list loads it, and the
// task description each record carries: one that reads as three lines is written back unchanged.
#include "app/package/DownloadTaskList.h"
#include "fuzz/FuzzChecks.h"

using namespace quendal;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto records = fuzz::decodedOrRefused([&] {
        return json::decodeDocument<std::vector<DownloadRecord>>(fuzz::text(data, size), DownloadTaskList::kFileName);
    });
    if (!records)
        return 0;
    fuzz::expectRoundTrip(*records, DownloadTaskList::kFileName);
    for (const auto &record : *records)
        if (const auto task = TaskDescription::parse(record.description))
            fuzz::check(task->text() == record.description, "a task description does not read back");
    return 0;
}
