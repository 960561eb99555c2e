/*
 * Implements the file operations on the real disk: QSaveFile does the atomic replacement, POSIX
 * calls do the reading, moving, copying and folder syncing. Failed calls become exceptions that
 * carry the errno, so errno has to be picked up before another call can change it. Descriptors are
 * held by an owning object and are therefore closed when such an exception passes through.
 */
#include "app/foundation/files/FileSystem.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/foundation/errors/ErrorMapping.h"
#include "app/foundation/files/WholeFile.h"

namespace quendal {
namespace {

// The default argument is evaluated at each call, so errno must still belong to the failed
// operation; pass a saved value if another call came between. Zero becomes EIO, so that an error
// never carries the code for success.
[[noreturn]] void throwErrno(int value = errno) { throw DomainError::posix(value ? value : EIO); }

[[noreturn]] void throwFileError(const QFileDevice &file, int savedErrno) { throw fileError(file, savedErrno); }

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

// Repeats a call that a signal interrupted before it did its work; any other failure is returned
// with errno intact.
int retrying(auto call)
{
    int result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// Owns one descriptor. A negative one is accepted, so the result of open() can be wrapped first
// and checked afterwards.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // close() reports late write errors (NFS); callers that wrote check it.
    void close()
    {
        const int fd = m_fd;
        // Given up before closing: if close() fails and throws, the destructor must not close the
        // same number again, as it may by then belong to a file another thread opened.
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR)
            throwErrno();
    }

private:
    int m_fd;
};

class SaveFileWriter final : public FileSystem::AtomicWriter {
public:
    explicit SaveFileWriter(const QString &path) : m_file(path)
    {
        // Cleared so that an errno left by earlier work is not taken for the cause when Qt fails
        // without setting one.
        errno = 0;
        if (!m_file.open(QIODevice::WriteOnly))
            throwFileError(m_file, errno);
    }

    qint64 write(const QByteArray &bytes) override
    {
        errno = 0;
        const qint64 written = m_file.write(bytes);
        if (written < 0)
            throwFileError(m_file, errno);
        return written;
    }

    // QSaveFile flushes, fsyncs and renames; it removes its temporary file when that fails.
    void commit() override
    {
        errno = 0;
        if (!m_file.commit())
            throwFileError(m_file, errno);
    }

    void cancel() override { m_file.cancelWriting(); }

private:
    QSaveFile m_file;
};

class RealFileSystem final : public FileSystem {
public:
    bool exists(const QString &path) const override { return QFileInfo::exists(path); }

    QByteArray readAll(const QString &path) const override
    {
        Descriptor fd(retrying([&] { return ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC); }));
        if (fd.get() < 0)
            throwErrno();
        QByteArray bytes;
        char buffer[65536];
        // Reads until the end is reported instead of trusting a size taken beforehand, so a file
        // that grows or shrinks meanwhile is still read to its end. An empty file gives an empty
        // array.
        for (;;) {
            const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throwErrno();
            }
            if (n == 0)
                return bytes;
            bytes.append(buffer, n);
        }
    }

    void ensureFolder(const QString &folder) override
    {
        const QFileInfo info(folder);
        if (info.isDir())
            return;
        if (info.exists())
            throwErrno(ENOTDIR); // mkpath would only say "exists"
        // If mkpath fails without setting errno, the zero reaches throwErrno() and is reported as
        // EIO.
        errno = 0;
        if (!QDir().mkpath(folder))
            throwErrno();
    }

    std::unique_ptr<AtomicWriter> openAtomic(const QString &path) override
    {
        return std::make_unique<SaveFileWriter>(path);
    }

    void syncFolder(const QString &folder) override
    {
        // fsync needs a descriptor, and a folder can only be opened for reading.
        Descriptor fd(
            retrying([&] { return ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
        if (fd.get() < 0)
            throwErrno();
        // Some file systems cannot sync a folder at all; there is nothing more to do then.
        if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP)
            throwErrno();
    }

    void move(const QString &from, const QString &to) override
    {
        const QByteArray source = encoded(from);
        const QByteArray target = encoded(to);
        // The kernel checks for the target and renames in one step, so a file created at `to` in
        // the meantime is refused with EEXIST, not overwritten.
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
            return;
        if (errno != EINVAL && errno != ENOSYS)
            throwErrno();
        // No RENAME_NOREPLACE on this file system: a hard link refuses an existing target too.
        if (::link(source.constData(), target.constData()) != 0)
            throwErrno();
        if (::unlink(source.constData()) != 0) {
            // Saved because the cleanup may change errno. The new link is taken back so that a
            // failed move leaves the file under its old name alone.
            const int saved = errno;
            ::unlink(target.constData());
            throwErrno(saved);
        }
    }

    void copy(const QString &from, const QString &to) override
    {
        Descriptor in(retrying([&] { return ::open(encoded(from).constData(), O_RDONLY | O_CLOEXEC); }));
        if (in.get() < 0)
            throwErrno();
        const QByteArray target = encoded(to);
        Descriptor out(retrying(
            [&] { return ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); }));
        if (out.get() < 0)
            throwErrno();
        // Reached only after O_EXCL created the target here, so the cleanup below cannot delete a
        // file that existed before the call.
        try {
            copyContent(in.get(), out.get());
            // Flushed to disk before success is reported; a full disk or device error can surface
            // this late, and the copy is then removed.
            if (::fsync(out.get()) != 0)
                throwErrno();
            out.close();
        } catch (...) {
            ::unlink(target.constData()); // never leave half a backup
            throw;
        }
    }

private:
    static void copyContent(int in, int out)
    {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throwErrno();
            }
            if (n == 0)
                return;
            // write() may take less than it was given: if 40,000 of 65,536 bytes are taken, the
            // next round starts at offset 40,000 with 25,536 left.
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = ::write(out, buffer + done, std::size_t(n - done));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    throwErrno();
                }
                done += w;
            }
        }
    }
};

} // namespace

FileSystem &FileSystem::real()
{
    // Never deleted, so the reference stays valid for code that still runs while the process shuts
    // down.
    static RealFileSystem *const instance = new RealFileSystem;
    return *instance;
}

} // namespace quendal
