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
    return localPath(folder, temporaryPrefix() + QStringLiteral("%1-%2")
                                                     .arg(QCoreApplication::applicationPid())
                                                     .arg(counter.fetch_add(1)));
}

// A preparation cut short by the end of an earlier process leaves its file behind, as large as
// the model; it is removed before the next one starts.
void removeLeftovers(const PackageFolder &folder)
{
    const QString ours = temporaryPrefix() + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-');
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(folder.root().toStdString(), error)) {
        const QString name = QString::fromStdString(entry.path().filename().string());
        if (name.startsWith(temporaryPrefix()) && !name.startsWith(ours))
            fs::remove(entry.path(), error);
    }
}

void syncFile(const fs::path &file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const std::string reason = std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        throw PhonemeModelError("cannot write the prepared model: " + reason);
    }
    ::close(fd);
}

} // namespace

PreparedModelInfo prepare(PhonemeModelRuntime &runtime, const PackageFolder &folder, int classCount)
{
    const fs::path package = localPath(folder, QLatin1String(PackageFolder::kModelPackage));
    if (!fs::is_regular_file(package))
        throw PhonemeModelError(std::string(PackageFolder::kModelPackage) + " is missing");
    removeLeftovers(folder);
    const fs::path temporary = temporaryFile(folder);
    try {
        const PreparedModelInfo info = runtime.prepare(package, temporary, classCount);
        syncFile(temporary);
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
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}

} // namespace quendal::ModelPreparation
