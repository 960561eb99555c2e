/*
 * Lets the runtime write the new model under a temporary name, flushes it and renames it over the
 * prepared model. prepare() first clears old temporaries and checks the free storage, and does the
 * final move under the Abandon lock. Temporary names carry the process id, by which
 * removeLeftovers() tells this process's files from those of others.
 */
#include "app/package/model/ModelPreparation.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <QCoreApplication>

#include "app/foundation/files/FileSystem.h"

namespace quendal::ModelPreparation {

namespace {

namespace fs = std::filesystem;

fs::path localPath(const PackageFolder &folder, const QString &name) { return fs::path(folder.path(name).toStdString()); }

QString temporaryPrefix() { return QLatin1String(PackageFolder::kPreparedModel) + QStringLiteral(".new-"); }

// A name no other preparation in this or an earlier process uses at the same time.
fs::path temporaryFile(const PackageFolder &folder)
{
    static std::atomic<int> counter = 0;
    // The id comes first because removeLeftovers() matches on it: in process 4711 the first two
    // names end in "4711-0" and "4711-1".
    return localPath(folder, temporaryPrefix() + QStringLiteral("%1-%2")
                                                     .arg(QCoreApplication::applicationPid())
                                                     .arg(counter.fetch_add(1)));
}

void syncFile(const fs::path &file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // Read before close(), which may overwrite errno.
        const std::string reason = std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        throw PhonemeModelError("cannot write the prepared model: " + reason);
    }
    ::close(fd);
}

// Rounds up, so one byte over shows: 33554433 bytes give "33 MB".
std::string megabytes(std::uintmax_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }

// The prepared model is at most about as large as the downloaded one.
void checkFreeSpace(const PackageFolder &folder, const fs::path &package)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(package, error);
    const fs::space_info space = fs::space(folder.root().toStdString(), error);
    if (error)
        return; // unknown: the write itself reports a full disk
    // A package of 100 MiB needs 132 MiB free; exactly that much is enough.
    const std::uintmax_t needed = size + kStorageMargin;
    if (space.available < needed)
        throw NotEnoughStorage(megabytes(space.available) + " free, " + megabytes(needed) + " needed");
}

} // namespace

void removeLeftovers(const PackageFolder &folder)
{
    // The closing dash keeps ids apart: without it process 12 would take a file of process 123 for
    // its own.
    const QString ours = temporaryPrefix() + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-');
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(folder.root().toStdString(), error)) {
        const QString name = QString::fromStdString(entry.path().filename().string());
        if (name.startsWith(temporaryPrefix()) && !name.startsWith(ours))
            fs::remove(entry.path(), error);
    }
}

PreparedModelInfo prepare(PhonemeModelRuntime &runtime, const PackageFolder &folder, int classCount, Abandon *abandon)
{
    const fs::path package = localPath(folder, QLatin1String(PackageFolder::kModelPackage));
    if (!fs::is_regular_file(package))
        throw PhonemeModelError(std::string(PackageFolder::kModelPackage) + " is missing");
    // Done before the storage check, so the space the leftovers held counts as free.
    removeLeftovers(folder);
    checkFreeSpace(folder, package);
    const fs::path temporary = temporaryFile(folder);
    try {
        const PreparedModelInfo info = runtime.prepare(package, temporary, classCount);
        // Flushed before the rename; otherwise a power cut could leave the final name on a file
        // whose contents never reached the disk.
        syncFile(temporary);
        // Held until the return: an earlier abandon() makes keep() throw, a later one waits until
        // the rename is over. Without an Abandon the lock is empty.
        const std::unique_lock<std::mutex> keeping = abandon ? abandon->keep() : std::unique_lock<std::mutex>();
        std::error_code error;
        fs::rename(temporary, localPath(folder, QLatin1String(PackageFolder::kPreparedModel)), error);
        if (error)
            throw PhonemeModelError("cannot move the prepared model into place: " + error.message());
        try {
            FileSystem::real().syncFolder(folder.root());
        } catch (const std::exception &) {
            // The rename happened; only its durability across a power cut is in doubt.
        }
        return info;
    } catch (...) {
        // The runtime may have thrown before creating the file, so a failed removal is ignored and
        // the first error goes on to the caller.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}

} // namespace quendal::ModelPreparation
