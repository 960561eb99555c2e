/*
 * Turns the header of a dictzip file into a table of file positions, and maps a stretch of
 * uncompressed text to the chunks that hold it. The header is read strictly front to back, because
 * each optional part shifts what follows, and the first chunk starts where the header ends. The
 * table stores compressed sizes, so positions come from adding them up; the sum is then held
 * against the file size. No chunk is inflated here.
 */
#include "core/dictionary/DictzipLayout.h"

#include <algorithm>
#include <string>

#include "core/dictionary/DictionaryError.h"

namespace quendal {

namespace {

// Bits of the gzip flag byte; each announces an optional header part.
constexpr std::uint8_t kHeaderCrcFlag = 2, kExtraFlag = 4, kNameFlag = 8, kCommentFlag = 16;
constexpr std::size_t kTrailer = 8;
// dictzip flushes every chunk and then finishes the stream: the final empty block (2 bytes) lies
// after the last chunk, outside the table. A few bytes more are allowed; anything beyond is not
// this file's.
constexpr std::size_t kMostAfterChunks = 16;

// Little-endian reads over the header, refusing to run past what was given.
class HeaderReader {
public:
    explicit HeaderReader(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t position() const { return m_position; }
    std::size_t remaining() const { return m_bytes.size() - m_position; }
    std::uint8_t byte() { return std::uint8_t(take(1)[0]); }
    std::uint16_t u16()
    {
        const std::string_view b = take(2);
        // Low byte first: 0x34 0x12 reads as 0x1234. The casts keep bytes from 0x80 up from
        // turning negative.
        return std::uint16_t(std::uint8_t(b[0]) | std::uint8_t(b[1]) << 8);
    }
    std::string_view take(std::size_t count)
    {
        // Subtracting cannot wrap, since the position never passes the end; adding `count` to the
        // position could.
        if (m_bytes.size() - m_position < count)
            throw DictionaryError("dictzip header cut off");
        const std::string_view out = m_bytes.substr(m_position, count);
        m_position += count;
        return out;
    }
    void skipZeroTerminated()
    {
        const std::size_t end = m_bytes.find('\0', m_position);
        if (end == std::string_view::npos)
            throw DictionaryError("dictzip header cut off in a name or comment");
        m_position = end + 1;
    }

private:
    std::string_view m_bytes;
    std::size_t m_position = 0;
};

} // namespace

DictzipLayout DictzipLayout::fromHeader(std::string_view head, std::uint64_t fileSize)
{
    // Bytes beyond the stated file size are cut away, so the header cannot be read from them.
    HeaderReader reader(head.substr(0, std::size_t(std::min<std::uint64_t>(head.size(), fileSize))));
    if (reader.byte() != 0x1f || reader.byte() != 0x8b)
        throw DictionaryError("not a gzip file");
    if (reader.byte() != 8)
        throw DictionaryError("gzip file not deflated");
    const std::uint8_t flags = reader.byte();
    reader.take(6); // time, extra flags, system
    if (!(flags & kExtraFlag))
        throw DictionaryError("gzip file without the dictzip chunk table");

    DictzipLayout layout;
    std::vector<std::uint16_t> sizes;
    // A reader of its own confines the subfields to the extra field, while `reader` already stands
    // behind it.
    HeaderReader extra(reader.take(reader.u16()));
    bool found = false;
    // Subfields: two id bytes, a 16-bit length, then the data.
    while (extra.remaining() >= 4) {
        const std::string_view id = extra.take(2);
        const std::uint16_t length = extra.u16();
        // Confined to the subfield's length, so a chunk count larger than the data throws instead
        // of reading on.
        HeaderReader field(extra.take(length));
        if (id != "RA")
            continue;
        if (field.u16() != 1)
            throw DictionaryError("dictzip chunk table of an unknown version");
        layout.chunkLength = field.u16();
        const std::uint16_t count = field.u16();
        for (std::uint16_t i = 0; i < count; ++i)
            sizes.push_back(field.u16());
        found = true;
        break;
    }
    if (!found)
        throw DictionaryError("gzip file without the dictzip chunk table");
    if (layout.chunkLength == 0 || sizes.empty())
        throw DictionaryError("dictzip chunk table without chunks");

    // The format fixes this order: name, comment, header checksum. Skipping one wrongly would
    // shift every chunk.
    if (flags & kNameFlag)
        reader.skipZeroTerminated();
    if (flags & kCommentFlag)
        reader.skipZeroTerminated();
    if (flags & kHeaderCrcFlag)
        reader.take(2);

    // A header of 50 bytes with sizes 100 and 80 puts the chunks at 50 and 150 and their end at
    // 230; file sizes from 238 to 254 are then accepted.
    std::uint64_t start = reader.position();
    layout.chunks.reserve(sizes.size());
    for (const std::uint16_t size : sizes) {
        if (size == 0)
            throw DictionaryError("dictzip chunk of no bytes");
        layout.chunks.push_back({start, size});
        start += size;
    }
    if (fileSize < start + kTrailer || fileSize > start + kTrailer + kMostAfterChunks)
        throw DictionaryError("dictzip chunks end at " + std::to_string(start) + " but the file has "
                              + std::to_string(fileSize) + " bytes");
    return layout;
}

DictzipLayout::Span DictzipLayout::span(std::uint64_t offset, std::uint64_t length) const
{
    if (length == 0 || chunkLength == 0)
        throw DictionaryError("empty stretch of dictionary text");
    // With chunks of 1000 bytes, offset 1990 and length 20 cover bytes 1990 to 2009, so chunks 1
    // and 2.
    const std::uint64_t first = offset / chunkLength;
    const std::uint64_t last = (offset + length - 1) / chunkLength;
    // The first test catches a sum that wrapped around, which could otherwise pass as a small
    // chunk number.
    if (offset + length < offset || last >= chunks.size())
        throw DictionaryError("dictionary entry beyond the end of the text");
    return {std::size_t(first), std::size_t(last)};
}

} // namespace quendal
