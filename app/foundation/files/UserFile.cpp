/*
 * Reads and atomically saves learner files, and keeps a file that could not be read or decoded
 * from being lost to the next save. A load sweeps leftovers, then checks existence and size and
 * reads the bytes. A bad size or failed decoding sends the file to backup(); a failed read leaves
 * it in place. A failed read or failed backup puts the path into a process-wide read-only set,
 * which save() consults, so a file has to be loaded before its first save for this to protect it.
 */
#include "app/foundation/files/UserFile.h"

#include <cerrno>
#include <mutex>
#include <set>

#include <QDateTime>
#include <QFileInfo>

#include "app/foundation/errors/AppError.h"
#include "app/foundation/log/Diagnostics.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/errors/ErrorMapping.h"
#include "app/foundation/files/FileSystem.h"
#include "app/foundation/files/StaleTemporaries.h"
#include "app/foundation/log/Log.h"
#include "core/json/StrictJson.h"

namespace quendal::UserFile {
namespace {

// Plenty for backups made within one second; a bound so a broken file system cannot loop us forever.
constexpr int kMaxBackupNumber = 1000;

// The read-only set and its lock, held only around one set operation.
struct ReadOnlySet {
    std::mutex lock;
    // Holds file paths and the "defaults:" entries of settings keys. Strings are compared exactly
    // as given, so a path must be marked and queried in the same spelling.
    std::set<QString> entries;
};

ReadOnlySet &readOnlySet()
{
    static ReadOnlySet *const set = new ReadOnlySet; // never destroyed: writers may run late
    return *set;
}

std::mutex g_fileSystemLock;
// Null means the real file system.
std::shared_ptr<FileSystem> g_fileSystem;

std::shared_ptr<FileSystem> fileSystem()
{
    std::lock_guard guard(g_fileSystemLock);
    // The caller gets its own share, so a replacement by setFileSystem() cannot destroy the object
    // in the middle of an operation.
    if (g_fileSystem)
        return g_fileSystem;
    // Points at the static instance but owns nothing, so releasing the last copy does not delete
    // it.
    return std::shared_ptr<FileSystem>(std::shared_ptr<FileSystem>(), &FileSystem::real());
}

QString nameOf(const QString &path) { return QFileInfo(path).fileName(); }
QString folderOf(const QString &path) { return QFileInfo(path).absolutePath(); }

void postStoreUnreadable(const QString &key, const QString &debug)
{
    ErrorCenter::post(AppError(ErrorArea::storage, AppErrorKind::storeUnreadable(key), debug),
                      QStringLiteral("store.") + key);
}

// The one failure for which another backup name is worth trying.
bool alreadyExists(const DomainError &error)
{
    return error.form().domain == QLatin1String(ErrorDomain::posix) && error.form().code == EEXIST;
}

// Tries `place` at free backup names until it works; false when it failed for another reason
// than a taken name.
template <class Place>
std::optional<QString> placeBackup(FileSystem &fs, const QString &path, Instant date, const QTimeZone &zone,
                                   Place &&place)
{
    for (int number = 1; number <= kMaxBackupNumber; ++number) {
        const QString candidate = backupURL(path, date, zone, number);
        // Merely saves a futile attempt. Whether the name is free is decided by `place`, which
        // refuses an existing target.
        if (fs.exists(candidate))
            continue;
        try {
            place(candidate);
            return candidate;
        } catch (const DomainError &error) {
            if (!alreadyExists(error))
                return std::nullopt; // taken meanwhile: try the next name
        } catch (...) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The new backup's name should survive a power cut as well; it is there already either way.
void syncFolderQuietly(FileSystem &fs, const QString &folder)
{
    try {
        fs.syncFolder(folder);
    } catch (...) {
    }
}

// Replaces the file in a fixed order: folder, new file, rename, folder sync. Up to the commit a
// failure leaves the old file untouched. If only the last sync throws, the new content is already
// in place though the caller sees an error.
void writeAtomically(FileSystem &fs, const QByteArray &bytes, const QString &path)
{
    const QString folder = folderOf(path);
    fs.ensureFolder(folder);
    std::unique_ptr<FileSystem::AtomicWriter> writer = fs.openAtomic(path);
    const qint64 written = writer->write(bytes);
    // A partly written file must not reach commit(), which would put the truncated data over the
    // good file.
    if (written != bytes.size()) {
        writer->cancel();
        throw DomainError::posix(EIO, QStringLiteral("short write: %1 of %2 bytes").arg(written).arg(bytes.size()));
    }
    writer->commit();
    // The rename is only durable once the folder is synced.
    fs.syncFolder(folder);
}

} // namespace

namespace detail {

// Gives one of three outcomes: the file does not exist (first field true), its bytes, or neither,
// with the failure already logged and posted. Only the size failure also carries the path of a
// backup.
ReadResult readForLoad(const QString &path, const QString &key)
{
    const QStringList swept = StaleTemporaries::sweepOnce(path);
    if (!swept.isEmpty())
        Log::warn(Log::Area::store, QStringLiteral("removed temporaries of an unfinished save: ") + swept.join(QStringLiteral(", ")));
    std::shared_ptr<FileSystem> fs = fileSystem();
    if (!fs->exists(path))
        return ReadResult{true, std::nullopt};
    try {
        // Checked before reading, so an oversized file is not pulled into memory. It is then
        // handled like one that does not decode, and is backed up.
        json::checkSize(static_cast<std::uint64_t>(QFileInfo(path).size()));
    } catch (...) {
        return ReadResult{false, std::nullopt, decodeFailed(path, key, std::current_exception())};
    }
    try {
        return ReadResult{false, fs->readAll(path)};
    } catch (...) {
        // The content may be intact and the failure may pass, so the file is neither moved nor
        // copied. Marking it read-only keeps a save of the still empty state from replacing it.
        const QString why = describe(std::current_exception());
        Log::error(Log::Area::store,
                   nameOf(path) + QStringLiteral(" not readable now: ") + why
                       + QStringLiteral(" – kept, read-only this session"));
        markReadOnly(path);
        postStoreUnreadable(key, why);
        return ReadResult{false, std::nullopt};
    }
}

// Backs the file up and reports it. Returns the backup's path, or nothing when no backup could be
// made; backup() has then marked the path read-only, and later saves skip it.
std::optional<QString> decodeFailed(const QString &path, const QString &key, std::exception_ptr error)
{
    // Whatever the decoder throws means the bytes did not decode.
    QString why;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        // The error's text may contain parts of the file, so it goes through Log::quote before it
        // enters the log and the debug text.
        why = QStringLiteral("decoding ") + Log::quote(QString::fromUtf8(e.what()));
    } catch (...) {
        why = describe(error);
    }
    const std::optional<QString> backupPath = backup(path);
    const QString backupName = backupPath ? nameOf(*backupPath) : QStringLiteral("NO BACKUP, read-only");
    Log::error(Log::Area::store,
               nameOf(path) + QStringLiteral(" unreadable → ") + backupName + QStringLiteral(": ") + why);
    postStoreUnreadable(key, why + QStringLiteral(" backup ")
                                 + (backupPath ? nameOf(*backupPath) : QStringLiteral("failed")));
    return backupPath;
}

// Reports data that could not be turned into bytes. The file itself is not touched, so the last
// saved version stays. The post uses the same "save." key as a failed write in save().
void encodeFailed(const QString &path, const QString &key, std::exception_ptr error)
{
    // Every later save of the same data fails the same way, so the learner is told (once), and
    // the line names what could not be written; encoders carry no learner text in their errors.
    QString why;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        why = QString::fromUtf8(e.what());
    } catch (...) {
        why = describe(error);
    }
    Log::error(Log::Area::store, nameOf(path) + QStringLiteral(" not encoded: ") + why);
    ErrorCenter::post(AppError(ErrorArea::storage, AppErrorKind::saveFailed(key), QStringLiteral("not encoded: ") + why),
                      QStringLiteral("save.") + key);
}

} // namespace detail

// Unlike save(), this does not look at the read-only set and lets errors through to the caller.
void writeAtomically(const QByteArray &bytes, const QString &path) { writeAtomically(*fileSystem(), bytes, path); }

// Write failures do not reach the caller: they are logged and posted, and the previous file stays
// unless the rename had already happened.
void save(const QByteArray &bytes, const QString &path, const QString &key)
{
    if (isReadOnly(path)) {
        Log::warn(Log::Area::store, nameOf(path) + QStringLiteral(" not written (unreadable file kept)"));
        return;
    }
    try {
        writeAtomically(*fileSystem(), bytes, path);
    } catch (...) {
        const QString why = describe(std::current_exception());
        Log::error(Log::Area::store, nameOf(path) + QStringLiteral(" not saved: ") + why);
        ErrorCenter::post(AppError(ErrorArea::storage, AppErrorKind::saveFailed(key), why),
                          QStringLiteral("save.") + key);
    }
}

// Puts a damaged file aside, by moving it or else by copying it. Only when both fail is the path
// marked read-only, since the next save would then destroy the sole copy.
std::optional<QString> backup(const QString &path)
{
    std::shared_ptr<const Clock> clock = Diagnostics::clock();
    // Read once, so that both attempts below use the same time stamp.
    const Instant date = clock->now();
    const QTimeZone zone = clock->timeZone();
    std::shared_ptr<FileSystem> fs = fileSystem();

    // Moving frees the file's own name, so the next save starts a fresh file.
    std::optional<QString> placed
        = placeBackup(*fs, path, date, zone, [&](const QString &target) { fs->move(path, target); });
    // Copying keeps the damaged file in place; the next save replaces it.
    if (!placed)
        placed = placeBackup(*fs, path, date, zone, [&](const QString &target) { fs->copy(path, target); });
    // The mark has to be set before returning, because save() relies on it alone to spare the
    // file.
    if (!placed) {
        markReadOnly(path);
        return std::nullopt;
    }
    syncFolderQuietly(*fs, folderOf(path));
    return placed;
}

// "/d/words.json" at 14:37:04 on 9 December 2026 becomes
// "/d/words.unreadable-20261209-143704.json"; with number 2 the stamp ends in "-143704-2". Only
// the last suffix is dropped, so "a.b.json" keeps "a.b". The stamp is in the given zone.
QString backupURL(const QString &path, Instant date, const QTimeZone &zone, int number)
{
    const QFileInfo info(path);
    QString stamp = toDateTime(date, zone).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (number >= 2)
        stamp += QLatin1Char('-') + QString::number(number);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".unreadable-") + stamp
        + QStringLiteral(".json");
}

QString backupURL(const QString &path, Instant date)
{
    return backupURL(path, date, Diagnostics::clock()->timeZone());
}

// Looks without reserving: the name can be taken before it is used. If numbers 1 to 999 are all in
// use, number 1000 is returned unchecked.
QString freeBackupURL(const QString &path, Instant date)
{
    const QTimeZone zone = Diagnostics::clock()->timeZone();
    std::shared_ptr<FileSystem> fs = fileSystem();
    for (int number = 1; number < kMaxBackupNumber; ++number) {
        const QString candidate = backupURL(path, date, zone, number);
        if (!fs->exists(candidate))
            return candidate;
    }
    return backupURL(path, date, zone, kMaxBackupNumber);
}

// Rethrows to learn the type. Anything not derived from std::exception is mapped from the pointer
// itself.
QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return describe(e);
    } catch (...) {
        const ErrorForm form = ErrorMapping::formOf(error);
        return form.domain + QLatin1Char(' ') + QString::number(form.code);
    }
}

QString describe(const std::exception &error)
{
    // Only a decoding error contributes its own text, quoted. Others are reduced to domain and
    // code, so their what() does not appear in the result.
    if (const auto *decoding = dynamic_cast<const json::DecodeError *>(&error))
        return QStringLiteral("decoding ") + Log::quote(QString::fromUtf8(decoding->what()));
    const ErrorForm form = ErrorMapping::formOf(error);
    return form.domain + QLatin1Char(' ') + QString::number(form.code);
}

void markReadOnly(const QString &path)
{
    ReadOnlySet &set = readOnlySet();
    std::lock_guard guard(set.lock);
    set.entries.insert(path);
}

void markReadOnly(const DefaultsKey &key) { markReadOnly(readOnlyEntry(key)); }

bool isReadOnly(const QString &entry)
{
    ReadOnlySet &set = readOnlySet();
    std::lock_guard guard(set.lock);
    return set.entries.contains(entry);
}

bool isReadOnly(const DefaultsKey &key) { return isReadOnly(readOnlyEntry(key)); }

// The prefix keeps settings keys apart from file paths, as both share one set.
QString readOnlyEntry(const DefaultsKey &key) { return QStringLiteral("defaults:") + key.key; }

// Null brings back the real file system. Operations already running finish on the one they
// fetched.
void setFileSystem(std::shared_ptr<FileSystem> fs)
{
    std::lock_guard guard(g_fileSystemLock);
    g_fileSystem = std::move(fs);
}

} // namespace quendal::UserFile
