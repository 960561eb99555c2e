/*
 * Holds a block's bytes behind one pointer and length, backed either by a file mapping or by a
 * byte array the object owns. Opening tries the mapping first and falls back to reading; the
 * non-throwing form wraps the throwing one. Spans handed out stay usable only while the PackData
 * lives.
 */
#include "app/audio/PackData.h"

#include <cerrno>
#include <cstring>

#include "app/foundation/errors/ErrorMapping.h"
#include "app/foundation/files/WholeFile.h"

namespace quendal {

std::shared_ptr<const PackData> PackData::openOrThrow(const QString &path)
{
    std::shared_ptr<PackData> data(new PackData);
    data->m_file.setFileName(path);
    errno = 0;
    if (!data->m_file.open(QIODevice::ReadOnly))
        throw fileError(data->m_file, errno);
    const qint64 size = data->m_file.size();
    // An empty file skips mapping and reading: the pointer stays null and the size 0.
    if (size == 0)
        return data;
    if (uchar *mapped = data->m_file.map(0, size)) {
        data->m_data = reinterpret_cast<const std::byte *>(mapped);
        data->m_size = size;
        data->m_mapped = true;
        return data;
    }
    errno = 0;
    data->m_copy = data->m_file.readAll();
    // A read that ends early counts as failure, so no partial block gets out.
    if (data->m_copy.size() != size)
        throw fileError(data->m_file, errno);
    data->m_file.close();
    data->m_data = reinterpret_cast<const std::byte *>(data->m_copy.constData());
    data->m_size = data->m_copy.size();
    return data;
}

std::shared_ptr<const PackData> PackData::open(const QString &path)
{
    try {
        return openOrThrow(path);
    } catch (const DomainError &) {
        return nullptr;
    }
}

std::shared_ptr<const PackData> PackData::fromBytes(QByteArray bytes)
{
    std::shared_ptr<PackData> data(new PackData);
    data->m_copy = std::move(bytes);
    data->m_data = reinterpret_cast<const std::byte *>(data->m_copy.constData());
    data->m_size = data->m_copy.size();
    return data;
}

bool PackData::sameContent(const PackData &other) const
{
    // With size 0 the pointers may be null, so memcmp is not reached.
    return m_size == other.m_size && (m_size == 0 || std::memcmp(m_data, other.m_data, static_cast<std::size_t>(m_size)) == 0);
}

bool sameContent(const std::shared_ptr<const PackData> &a, const std::shared_ptr<const PackData> &b)
{
    if (!a || !b)
        return !a && !b;
    return a == b || a->sameContent(*b);
}

} // namespace quendal
