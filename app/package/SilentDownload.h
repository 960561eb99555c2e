#pragma once
// The download that keeps an installed package current without asking: whether it runs, its
// progress, its last problem, whether its new model is being prepared, and the retries of its files (a failed file is fetched again
// after 20 s × its failures so far, and given up at its fourth failure). One notify for any
// change of the five fields.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QString>

#include "app/foundation/time/Scheduler.h"
#include "app/package/PackageManifest.h"
#include "app/package/PackageProblem.h"

namespace quendal {

class SilentDownload {
public:
    using File = PackageManifest::File;

    struct Progress {
        qint64 received = 0;
        qint64 total = 0;
        friend bool operator==(const Progress &, const Progress &) = default;
    };

    // A file is retried this long × its failures so far, at most this often.
    static constexpr std::chrono::seconds kRetryStep{20};
    static constexpr int kRetries = 3;

    // Retries wait on `scheduler` and then hand the file to `fetchAgain`. `changed` runs after a
    // field took a different value, and after every assignment of the progress.
    SilentDownload(std::shared_ptr<Scheduler> scheduler, std::function<void(const File &)> fetchAgain,
                   std::function<void()> changed);

    bool running() const { return m_running; }
    void setRunning(bool value);
    const std::optional<Progress> &progress() const { return m_progress; }
    void setProgress(std::optional<Progress> value);
    const std::optional<PackageProblem> &error() const { return m_error; }
    void setError(std::optional<PackageProblem> value);
    // The update's new model is being prepared beside the one in use.
    bool preparing() const { return m_preparing; }
    void setPreparing(bool value);
    // Failures so far by path.
    const std::map<QString, int> &retries() const { return m_retries; }
    void setRetries(std::map<QString, int> value);

    // A file of the running download failed with `problem`: counted and retried, or, past the
    // last retry or when the manifest no longer lists it (`file` null), the download is given
    // up (no longer running, no progress; the problem stays). False when given up.
    bool countFailure(const QString &path, const PackageProblem &problem, const File *file);
    // After attempt × kRetryStep, fetches the file again.
    void retry(const File &file, int attempt);
    // Drops every waiting retry.
    void cancelRetries() { m_retryJobs.clear(); }

private:
    template <class T> void assign(T &field, T value)
    {
        if (field == value)
            return;
        field = std::move(value);
        m_changed();
    }

    std::shared_ptr<Scheduler> m_scheduler;
    std::function<void(const File &)> m_fetchAgain;
    std::function<void()> m_changed;
    bool m_running = false;
    bool m_preparing = false;
    std::optional<Progress> m_progress;
    std::optional<PackageProblem> m_error;
    std::map<QString, int> m_retries;
    // Waiting retries, one per failure; dropped with the download.
    std::map<QString, ScheduledJob> m_retryJobs;
};

} // namespace quendal
