#include "app/package/SilentDownload.h"

#include "app/foundation/log/Log.h"

namespace quendal {

SilentDownload::SilentDownload(std::shared_ptr<Scheduler> scheduler, std::function<void(const File &)> fetchAgain,
                               std::function<void()> changed)
    : m_scheduler(std::move(scheduler)), m_fetchAgain(std::move(fetchAgain)), m_changed(std::move(changed))
{
}

void SilentDownload::setRunning(bool value) { assign(m_running, value); }

void SilentDownload::setProgress(std::optional<Progress> value)
{
    m_progress = value;
    m_changed();
}

void SilentDownload::setError(std::optional<PackageProblem> value) { assign(m_error, value); }

void SilentDownload::setPreparing(bool value) { assign(m_preparing, value); }
void SilentDownload::setRetries(std::map<QString, int> value) { assign(m_retries, std::move(value)); }

bool SilentDownload::countFailure(const QString &path, const PackageProblem &problem, const File *file)
{
    std::map<QString, int> retries = m_retries;
    const int failures = ++retries[path];
    setRetries(std::move(retries));
    setError(problem);
    if (failures > kRetries || !file) {
        // Given up: the error stays for the status view; the next update check starts anew.
        setRunning(false);
        setProgress(std::nullopt);
        return false;
    }
    retry(*file, failures);
    return true;
}

void SilentDownload::retry(const File &file, int attempt)
{
    // The retry does not ask whether the update still runs: a file that arrives after a
    // give-up is installed all the same and its events are ignored.
    // One waiting retry per failure, not per path: a second failure inside the first wait
    // must not cancel the first retry.
    std::erase_if(m_retryJobs, [](const auto &entry) { return !entry.second.isActive(); });
    m_retryJobs[file.path + QStringLiteral("\n%1").arg(attempt)] = m_scheduler->after(kRetryStep * attempt, [this, file, attempt] {
        Log::line(QStringLiteral("silent update: retry %1 for %2").arg(attempt).arg(file.path));
        m_fetchAgain(file);
    });
}

} // namespace quendal
