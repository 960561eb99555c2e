#pragma once
// The bytes of a package's ".bin" file, memory-mapped (package files are replaced by renaming,
// never rewritten in place, so a mapping stays valid), else read whole. Immutable; shared.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace quendal {

class PackData {
public:
    // The file's bytes, or nullptr when it cannot be opened or read.
    static std::shared_ptr<const PackData> open(const QString &path);
    // The same; throws DomainError (see fileError) when it cannot be opened or read.
    static std::shared_ptr<const PackData> openOrThrow(const QString &path);
    // Bytes made in memory (tests, previews).
    static std::shared_ptr<const PackData> fromBytes(QByteArray bytes);

    std::span<const std::byte> bytes() const { return {m_data, static_cast<std::size_t>(m_size)}; }
    std::int64_t size() const { return m_size; }
    // The bytes are the file's own, mapped into memory, not a copy.
    bool isMapped() const { return m_mapped; }
    // Same length and the same bytes.
    bool sameContent(const PackData &other) const;

private:
    PackData() = default;
    QFile m_file;
    QByteArray m_copy;
    const std::byte *m_data = nullptr;
    std::int64_t m_size = 0;
    bool m_mapped = false;
};

// Equal content, two absent blocks counting as equal.
bool sameContent(const std::shared_ptr<const PackData> &a, const std::shared_ptr<const PackData> &b);

} // namespace quendal
