/*
 * Keeps prepared models in a folder where an entry's file name alone tells whether it still fits.
 * preparedModel derives the name from the model's identity, returns the file of that name if there
 * is one, and otherwise has the runtime write it under a temporary name first. Entries of changed
 * models are left in place.
 */
#include "PreparedModelCache.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include <QCryptographicHash>

namespace quendal::tools::PreparedModelCache {

namespace fs = std::filesystem;

namespace {

// Changes when preparation makes something else of the same model.
constexpr char kPreparation[] = "prepared-2";

// The canonical path gives one entry however the model is reached, through a symlink or a relative
// path. It throws for a missing file, so preparedModel checks that first.
std::string entryName(const fs::path &modelFile, int classCount)
{
    const fs::path model = fs::canonical(modelFile);
    const auto changed = fs::last_write_time(model).time_since_epoch().count();
    // The line breaks keep neighbouring numbers apart: size 12 with time 3 must not read like 1
    // with 23.
    const std::string identity = model.string() + '\n' + std::to_string(fs::file_size(model)) + '\n' +
                                 std::to_string(changed) + '\n' + std::to_string(classCount) + '\n' + kPreparation;
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(identity), QCryptographicHash::Sha1).toHex();
    return digest.toStdString() + ".pt";
}

} // namespace

fs::path defaultFolder()
{
    if (const char *cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
        return fs::path(cache) / "quendal/assess";
    if (const char *home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".cache/quendal/assess";
    return fs::temp_directory_path() / "quendal-assess";
}

fs::path preparedModel(PhonemeModelRuntime &runtime, const fs::path &modelFile, int classCount, const fs::path &folder)
{
    if (!fs::is_regular_file(modelFile))
        throw PhonemeModelError(modelFile.filename().string() + " is missing");
    const fs::path entry = folder / entryName(modelFile, classCount);
    if (fs::is_regular_file(entry))
        return entry;
    fs::create_directories(folder);
    const fs::path temporary = entry.string() + ".new-" + std::to_string(::getpid());
    try {
        runtime.prepare(modelFile, temporary, classCount);
        fs::rename(temporary, entry);
    } catch (...) {
        // With an error code, a failed removal does not throw and the original exception goes on
        // to the caller.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
    return entry;
}

} // namespace quendal::tools::PreparedModelCache
