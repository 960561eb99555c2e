/*
 * Routes each transfer event to the videos, the silent download or the visible one. A path is
 * offered to the videos first, and only what they do not claim goes on to the plan. An event that
 * ends a transfer is reported to the transfers before that. The owner's steps run last, once the
 * other parts have taken in the event.
 */
#include "app/package/PackageDownloadEvents.h"

#include <utility>

#include "app/foundation/log/Log.h"
#include "app/package/DownloadPlan.h"
#include "app/package/PackageTransfers.h"
#include "app/package/PackageVideos.h"
#include "app/package/SilentDownload.h"

namespace quendal {

PackageDownloadEvents::PackageDownloadEvents(const std::optional<PackageManifest> &manifest, PackageTransfers &transfers,
                                             DownloadPlan &plan, SilentDownload &silent, PackageVideos &videos, Steps steps)
    : m_manifest(manifest), m_transfers(transfers), m_plan(plan), m_silent(silent), m_videos(videos), m_steps(std::move(steps))
{
}

PackageProblem PackageDownloadEvents::problemFor(const DownloadEvent::Reason &reason)
{
    switch (reason.which()) {
    case DownloadEvent::Reason::Case::server:
        return PackageProblem::server(reason.status());
    case DownloadEvent::Reason::Case::damaged:
        return PackageProblem::damaged();
    case DownloadEvent::Reason::Case::noSpace:
        return PackageProblem::noSpace();
    case DownloadEvent::Reason::Case::unreachable:
        return PackageProblem::unreachable();
    case DownloadEvent::Reason::Case::connection:
    case DownloadEvent::Reason::Case::other:
        return PackageProblem::interrupted();
    }
    // Reached only for a value outside the listed cases.
    return PackageProblem::interrupted();
}

void PackageDownloadEvents::handle(const DownloadEvent &event)
{
    // finished() and failed() read the manifest without asking again, so they rely on this check.
    if (!m_manifest)
        return;
    switch (event.kind) {
    case DownloadEvent::Kind::progress:
        if (m_videos.progressed(event.path, event.written))
            return;
        if (m_plan.progress(event.path, event.written))
            m_steps.progressed();
        return;
    case DownloadEvent::Kind::finished:
        finished(event.path);
        return;
    case DownloadEvent::Kind::failed:
        failed(event);
        return;
    }
}

void PackageDownloadEvents::finished(const QString &path)
{
    m_transfers.ended(path);
    if (m_videos.arrived(path))
        return;
    // A path the manifest does not list counts as 0 bytes; the pointer leads into the manifest and
    // is used at once.
    const PackageManifest::File *file = m_manifest->file(path);
    if (!m_plan.arrived(path, file ? file->bytes : 0))
        return;
    // Pending is read after the arrival was applied, so an empty set means this file was the last
    // one.
    if (!m_plan.pending().empty())
        m_steps.progressed();
    else
        m_steps.planEnded();
}

void PackageDownloadEvents::failed(const DownloadEvent &event)
{
    const QString &path = event.path;
    m_transfers.ended(path);
    Log::line(QStringLiteral("download failed ") + path + QStringLiteral(": ") + event.message + QStringLiteral(" resume=")
              + (event.canResume ? QStringLiteral("true") : QStringLiteral("false")));
    const PackageProblem problem = problemFor(event.reason);
    // A video's failure becomes the silent download's error and never reaches the owner's failed
    // step.
    if (m_videos.failed(path)) {
        m_silent.setError(problem);
        return;
    }
    // A file the plan no longer waits for ends here, with only the log line left behind.
    if (!m_plan.pending().contains(path))
        return;
    // While the silent download runs, the owner is not told. When countFailure answers false, the
    // whole plan is given up, not just this file.
    if (m_silent.running()) {
        if (!m_silent.countFailure(path, problem, m_manifest->file(path)))
            m_plan.setPending({});
        return;
    }
    m_steps.failed(problem);
}

} // namespace quendal
