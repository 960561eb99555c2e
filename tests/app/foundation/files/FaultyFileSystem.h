#pragma once
// The real file system with faults injected on demand, and a record of the calls made, so tests
// see what a full disk, a short write or a failed rename does to a learner file.
#include <memory>
#include <optional>

#include <QFileInfo>
#include <QStringList>

#include "app/foundation/errors/ErrorMapping.h"
#include "app/foundation/files/FileSystem.h"

namespace quendal::testing {

class FaultyFileSystem : public FileSystem {
public:
    // errno values to fail the next calls with (nullopt: works).
    std::optional<int> readFails;
    std::optional<int> writeFails;
    std::optional<int> commitFails; // the rename over the target
    std::optional<int> syncFolderFails;
    std::optional<int> moveFails;
    std::optional<int> copyFails;
    // write() takes only the first half of the bytes.
    bool shortWrite = false;

    // "<operation> <file or folder name>" of every call, in order.
    QStringList calls;

    void clearFaults()
    {
        readFails = writeFails = commitFails = syncFolderFails = moveFails = copyFails = std::nullopt;
        shortWrite = false;
    }

    bool exists(const QString &path) const override { return real().exists(path); }

    QByteArray readAll(const QString &path) const override
    {
        if (readFails)
            throw DomainError::posix(*readFails);
        return real().readAll(path);
    }

    void ensureFolder(const QString &folder) override
    {
        record("ensureFolder", folder);
        real().ensureFolder(folder);
    }

    std::unique_ptr<AtomicWriter> openAtomic(const QString &path) override
    {
        record("openAtomic", path);
        return std::make_unique<Writer>(*this, real().openAtomic(path));
    }

    void syncFolder(const QString &folder) override
    {
        record("syncFolder", folder);
        if (syncFolderFails)
            throw DomainError::posix(*syncFolderFails);
        real().syncFolder(folder);
    }

    void move(const QString &from, const QString &to) override
    {
        record("move", to);
        if (moveFails)
            throw DomainError::posix(*moveFails);
        real().move(from, to);
    }

    void copy(const QString &from, const QString &to) override
    {
        record("copy", to);
        if (copyFails)
            throw DomainError::posix(*copyFails);
        real().copy(from, to);
    }

private:
    class Writer final : public AtomicWriter {
    public:
        Writer(FaultyFileSystem &fs, std::unique_ptr<AtomicWriter> inner) : m_fs(fs), m_inner(std::move(inner)) {}

        qint64 write(const QByteArray &bytes) override
        {
            m_fs.calls << QStringLiteral("write");
            if (m_fs.writeFails)
                throw DomainError::posix(*m_fs.writeFails);
            if (m_fs.shortWrite)
                return m_inner->write(bytes.left(bytes.size() / 2));
            return m_inner->write(bytes);
        }

        void commit() override
        {
            m_fs.calls << QStringLiteral("commit");
            if (m_fs.commitFails) {
                m_inner->cancel(); // as a failed rename leaves it: the new file is gone, the old one stays
                throw DomainError::posix(*m_fs.commitFails);
            }
            m_inner->commit();
        }

        void cancel() override
        {
            m_fs.calls << QStringLiteral("cancel");
            m_inner->cancel();
        }

    private:
        FaultyFileSystem &m_fs;
        std::unique_ptr<AtomicWriter> m_inner;
    };

    static FileSystem &real() { return FileSystem::real(); }
    void record(const char *operation, const QString &path)
    {
        calls << QString::fromLatin1(operation) + QLatin1Char(' ') + QFileInfo(path).fileName();
    }
};

} // namespace quendal::testing
