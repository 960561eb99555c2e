#pragma once
// The files a package download waits for: which are still pending, the size of each and what
// has arrived of it, and the progress they add up to. Shared by the visible and the silent
// download; one notify for any change of the three.
#include <functional>
#include <map>
#include <set>
#include <vector>

#include <QString>

#include "app/package/PackageManifest.h"

namespace quendal {

class DownloadPlan {
public:
    using File = PackageManifest::File;

    struct Progress {
        qint64 shown = 0;
        qint64 total = 1;
        friend bool operator==(const Progress &, const Progress &) = default;
    };

    // `changed` runs after a field took a different value.
    explicit DownloadPlan(std::function<void()> changed);

    const std::set<QString> &pending() const { return m_pending; }
    void setPending(std::set<QString> value);
    const std::map<QString, qint64> &sizes() const { return m_sizes; }
    void setSizes(std::map<QString, qint64> value);
    const std::map<QString, qint64> &received() const { return m_received; }
    void setReceived(std::map<QString, qint64> value);

    // A new plan of `files` (the first entry of a path gives its size), nothing received yet;
    // returns the bytes it waits for.
    qint64 begin(const std::vector<File> &files);
    // Adds the entries whose path is not pending yet; returns them.
    std::vector<File> join(const std::vector<File> &files);
    // Progress of a pending path; false when the plan does not wait for it.
    bool progress(const QString &path, qint64 written);
    // A pending path arrived whole: it counts its planned size (`fallbackBytes` without one).
    // False when the plan did not wait for it.
    bool arrived(const QString &path, qint64 fallbackBytes);
    // At least 1 in total, and never more shown than that.
    Progress progress() const;

private:
    template <class T> void assign(T &field, T value)
    {
        if (field == value)
            return;
        field = std::move(value);
        m_changed();
    }

    std::function<void()> m_changed;
    std::set<QString> m_pending;
    std::map<QString, qint64> m_sizes;
    std::map<QString, qint64> m_received;
};

} // namespace quendal
