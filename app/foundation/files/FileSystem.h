#pragma once
// The file operations that learner files are read and written with. UserFile goes through this
// interface so tests can inject faults (a short write, a full disk, a failed rename) into the
// same code path the application runs. Every failure throws DomainError (errno domain where the
// system gave an errno).
#include <memory>

#include <QByteArray>
#include <QString>

namespace quendal {

class FileSystem {
public:
    // A file being written beside its target; the target changes only on commit().
    class AtomicWriter {
    public:
        virtual ~AtomicWriter() = default;
        // Appends bytes; returns how many were taken (fewer than given is a short write).
        virtual qint64 write(const QByteArray &bytes) = 0;
        // Flushes and syncs the new file and renames it over the target.
        virtual void commit() = 0;
        // Drops the new file; the target stays as it was. Also what destruction without commit does.
        virtual void cancel() = 0;
    };

    virtual ~FileSystem() = default;

    // Something (a file or a folder) exists at the path.
    virtual bool exists(const QString &path) const = 0;
    // The whole file.
    virtual QByteArray readAll(const QString &path) const = 0;
    // Creates the folder and its parents when missing.
    virtual void ensureFolder(const QString &folder) = 0;
    // Starts an atomic replacement of the file at path.
    virtual std::unique_ptr<AtomicWriter> openAtomic(const QString &path) = 0;
    // Makes the folder's entries (a new name, a rename) durable.
    virtual void syncFolder(const QString &folder) = 0;
    // Renames; never replaces an existing target (EEXIST).
    virtual void move(const QString &from, const QString &to) = 0;
    // Copies into a new file; never replaces an existing target (EEXIST); nothing is left
    // at `to` when it fails.
    virtual void copy(const QString &from, const QString &to) = 0;

    // The real file system (QSaveFile for atomic writes, POSIX calls otherwise).
    static FileSystem &real();
};

} // namespace quendal
