#pragma once
// The downloader's events for the package in use: each goes to the video, the plan or the
// silent download it belongs to. The owner hears when the plan's progress moved, when every
// planned file arrived and when a file of the visible download failed.
#include <functional>
#include <optional>

#include <QString>

#include "app/package/DownloadEvent.h"
#include "app/package/PackageManifest.h"
#include "app/package/PackageProblem.h"

namespace quendal {

class DownloadPlan;
class PackageTransfers;
class PackageVideos;
class SilentDownload;

class PackageDownloadEvents {
public:
    struct Steps {
        // The plan's progress moved while files are still pending.
        std::function<void()> progressed;
        // The last pending file of the plan arrived.
        std::function<void()> planEnded;
        // A file of the visible download failed; the other transfers go on.
        std::function<void(const PackageProblem &)> failed;
    };

    // `manifest` (the one in use) and the parts are the owner's and outlive this.
    PackageDownloadEvents(const std::optional<PackageManifest> &manifest, PackageTransfers &transfers, DownloadPlan &plan,
                          SilentDownload &silent, PackageVideos &videos, Steps steps);

    // Applies one event; nothing without a manifest.
    void handle(const DownloadEvent &event);

    // The problem the learner is shown for a failed transfer.
    static PackageProblem problemFor(const DownloadEvent::Reason &reason);

private:
    void finished(const QString &path);
    void failed(const DownloadEvent &event);

    const std::optional<PackageManifest> &m_manifest;
    PackageTransfers &m_transfers;
    DownloadPlan &m_plan;
    SilentDownload &m_silent;
    PackageVideos &m_videos;
    Steps m_steps;
};

} // namespace quendal
