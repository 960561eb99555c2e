/*
 * Keeps the books of a package download in three maps and sets that change only through setters.
 * Each change is made on a copy and then assigned, so the callback runs once per field that really
 * differs, and the order of the setters decides what it sees in between.
 */
#include "app/package/DownloadPlan.h"

#include <algorithm>
#include <numeric>

namespace quendal {
namespace {

// The start value fixes the type of the running total, so it must be 64 bits wide.
qint64 sum(const std::map<QString, qint64> &values)
{
    return std::accumulate(values.begin(), values.end(), qint64(0), [](qint64 a, const auto &kv) { return a + kv.second; });
}

} // namespace

// `changed` must hold a function, because it is called without a check.
DownloadPlan::DownloadPlan(std::function<void()> changed) : m_changed(std::move(changed)) {}

void DownloadPlan::setPending(std::set<QString> value) { assign(m_pending, std::move(value)); }
void DownloadPlan::setSizes(std::map<QString, qint64> value) { assign(m_sizes, std::move(value)); }
void DownloadPlan::setReceived(std::map<QString, qint64> value) { assign(m_received, std::move(value)); }

qint64 DownloadPlan::begin(const std::vector<File> &files)
{
    std::set<QString> pending;
    std::map<QString, qint64> sizes;
    qint64 total = 0;
    for (const File &file : files) {
        pending.insert(file.path);
        sizes.emplace(file.path, file.bytes); // the first entry of a path wins
        total += file.bytes;
    }
    setPending(std::move(pending));
    // Cleared before the new sizes are set, so old bytes are not measured against the new plan.
    setReceived({});
    setSizes(std::move(sizes));
    return total;
}

std::vector<DownloadPlan::File> DownloadPlan::join(const std::vector<File> &files)
{
    std::set<QString> pending = m_pending;
    std::map<QString, qint64> sizes = m_sizes;
    std::vector<File> joined;
    // A path listed twice joins once, since the second insert fails.
    for (const File &file : files)
        if (pending.insert(file.path).second) {
            sizes[file.path] = file.bytes;
            joined.push_back(file);
        }
    setPending(std::move(pending));
    setSizes(std::move(sizes));
    return joined;
}

bool DownloadPlan::progress(const QString &path, qint64 written)
{
    if (!m_pending.contains(path))
        return false;
    std::map<QString, qint64> received = m_received;
    // `written` is the file's total so far, so it replaces the old value: reports of 40 and then
    // 70 leave 70, not 110.
    received[path] = written;
    setReceived(std::move(received));
    return true;
}

bool DownloadPlan::arrived(const QString &path, qint64 fallbackBytes)
{
    if (!m_pending.contains(path))
        return false;
    std::set<QString> pending = m_pending;
    pending.erase(path);
    std::map<QString, qint64> received = m_received;
    received[path] = m_sizes.contains(path) ? m_sizes.at(path) : fallbackBytes;
    // Set before the path leaves the pending set, so a callback that finds it gone already sees
    // its full size.
    setReceived(std::move(received));
    setPending(std::move(pending));
    return true;
}

DownloadPlan::Progress DownloadPlan::progress() const
{
    // Sizes of arrived files stay in the sum. Sizes 100 and 300 with 100 and 60 received give 160
    // of 400; an empty plan gives 0 of 1.
    const qint64 total = std::max<qint64>(sum(m_sizes), 1);
    return {std::min(sum(m_received), total), total};
}

} // namespace quendal
