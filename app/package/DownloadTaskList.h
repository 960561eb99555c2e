#pragma once
// The downloader's persisted task list, so transfers survive the end of the process: one
// record per package path, either a running transfer or the resume data of a failed one.
#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "app/foundation/json/QStringJson.h"
#include "app/package/DownloadStorage.h"
#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"

namespace quendal {

// The three lines every task carries: the manifest path, the expected SHA-256 and the package
// folder. It alone tells where a file goes and what it must hash to.
struct TaskDescription {
    QString path;
    QString sha256;
    QString folder;

    QString text() const { return path + QLatin1Char('\n') + sha256 + QLatin1Char('\n') + folder; }
    // Exactly three lines split at line feeds, else nothing.
    static std::optional<TaskDescription> parse(const QString &text);
};

struct DownloadRecord {
    QString description; // TaskDescription::text()
    QString url;
    qint64 bytes = 0;      // expected size
    QString validator;     // ETag or Last-Modified of the first answer; empty: cannot resume
    qint64 received = 0;   // bytes in the partial file when last written down
    bool active = false;   // a transfer runs (or ran when the process ended)

    // Lists written before validator, received and active were kept read as their defaults.
    static constexpr auto fields()
    {
        return std::tuple{json::field("description", &DownloadRecord::description),
                          json::field("url", &DownloadRecord::url),
                          json::field("bytes", &DownloadRecord::bytes),
                          json::defaulted("validator", &DownloadRecord::validator),
                          json::defaulted("received", &DownloadRecord::received),
                          json::defaulted("active", &DownloadRecord::active)};
    }
};

class DownloadTaskList {
public:
    static constexpr char kFileName[] = "downloads.json";

    explicit DownloadTaskList(QString folder, std::shared_ptr<DownloadStorage> storage = DownloadStorage::real());
    const QString &file() const { return m_file; }

    // The records on disk; none when the file is absent or does not decode.
    std::vector<DownloadRecord> load() const;
    // Replaces the file atomically; a failure is logged and the older list stays.
    void save(const std::vector<DownloadRecord> &records) const;

private:
    QString m_file;
    std::shared_ptr<DownloadStorage> m_storage;
};

} // namespace quendal
