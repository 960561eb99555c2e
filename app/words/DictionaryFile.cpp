/*
 * Finds headwords in a mapped index and reads their entries out of a compressed text file. A
 * look-up runs from translate() through entries() to text(), which turns an offset and a length
 * into a range of chunks and joins the pieces it gets from chunk(). That method keeps recently
 * used chunks and has inflate() read the others, so even a plain look-up changes the chunk list
 * and may move the file position. Unusable data surfaces as a DictionaryError.
 */
#include "app/words/DictionaryFile.h"

#include <algorithm>

#include <zlib.h>

#include "core/dictionary/DictEntry.h"
#include "core/dictionary/DictIndex.h"
#include "core/dictionary/DictionaryError.h"

namespace quendal {

namespace {

// The gzip header, its chunk table included, lies within this many bytes for any dictzip file
// (the table holds at most 32 767 entries).
constexpr qint64 kHeaderBytes = 128 * 1024;
// No dictionary entry comes near this; a larger length is a corrupt index line.
constexpr std::uint64_t kLongestEntry = 1 << 20;

void openForReading(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        throw DictionaryError(file.fileName().toStdString() + ": " + file.errorString().toStdString());
}

} // namespace

DictionaryFile::DictionaryFile(const QString &base)
    : m_indexFile(base + QLatin1String(".index")), m_textFile(base + QLatin1String(".dict.dz"))
{
    openForReading(m_indexFile);
    openForReading(m_textFile);
    const qint64 indexSize = m_indexFile.size();
    if (indexSize <= 0)
        throw DictionaryError("empty index");
    const uchar *mapped = m_indexFile.map(0, indexSize);
    if (!mapped)
        throw DictionaryError("index not mappable: " + m_indexFile.errorString().toStdString());
    // This is a view into the mapping, not a copy. It stays valid only while m_indexFile holds
    // that mapping, which Qt drops when the QFile is destroyed or opens another file.
    m_index = std::string_view(reinterpret_cast<const char *>(mapped), std::size_t(indexSize));
    DictIndex::checkShape(m_index);

    const QByteArray head = m_textFile.read(kHeaderBytes);
    m_layout = DictzipLayout::fromHeader(std::string_view(head.constData(), std::size_t(head.size())),
                                         std::uint64_t(m_textFile.size()));
}

std::vector<std::string> DictionaryFile::entries(std::string_view key)
{
    std::vector<std::string> out;
    for (const DictIndexEntry &line : DictIndex::find(m_index, key))
        out.push_back(text(line.offset, line.length));
    return out;
}

std::optional<std::string> DictionaryFile::translate(const std::vector<LookupForm> &forms)
{
    // The order of the forms is the order of preference: the next one is tried only when choose()
    // finds nothing among all entries of the current key.
    for (const LookupForm &form : forms) {
        std::vector<DictEntry> decoded;
        for (const std::string &text : entries(form.key))
            decoded.push_back(DictEntry::decode(text));
        if (auto found = DictEntry::choose(decoded, form.spelling))
            return found;
    }
    return std::nullopt;
}

std::string DictionaryFile::text(std::uint64_t offset, std::uint64_t length)
{
    // Checked before any memory is reserved, so a corrupt length can't ask for a huge buffer. A
    // length of exactly 1 048 576 still passes.
    if (length > kLongestEntry)
        throw DictionaryError("index gives an entry of " + std::to_string(length) + " bytes");
    const DictzipLayout::Span span = m_layout.span(offset, length);
    std::string out;
    out.reserve(std::size_t(length));
    // Each round copies the part of the entry that lies in one chunk. With a chunk length of 100,
    // offset 250 and length 100, chunk 2 gives its bytes 50 to 100 and chunk 3 its bytes 0 to 50.
    for (std::size_t number = span.first; number <= span.last; ++number) {
        const std::string &piece = chunk(number);
        const std::uint64_t chunkStart = std::uint64_t(number) * m_layout.chunkLength;
        const std::uint64_t from = std::max(offset, chunkStart) - chunkStart;
        const std::uint64_t to = std::min(offset + length, chunkStart + piece.size()) - chunkStart;
        // A short last chunk may end before the entry starts. The unsigned difference to - from
        // would then wrap round to a huge count.
        if (from >= to)
            throw DictionaryError("dictionary entry beyond the end of the text");
        out.append(piece, std::size_t(from), std::size_t(to - from));
    }
    if (out.size() != length)
        throw DictionaryError("dictionary entry beyond the end of the text");
    return out;
}

// The reference points into the front element of the list. A later call may drop that element, so
// text() copies its piece before it asks for the next one.
const std::string &DictionaryFile::chunk(std::size_t number)
{
    for (auto it = m_chunks.begin(); it != m_chunks.end(); ++it) {
        if (it->number == number) {
            if (it != m_chunks.begin())
                m_chunks.splice(m_chunks.begin(), m_chunks, it);
            return m_chunks.front().text;
        }
    }
    std::string text = inflate(number);
    // Inflating comes first, so a corrupt chunk throws before a good one is dropped. Making room
    // before the push keeps the list at no more than kKeptChunks.
    if (m_chunks.size() >= kKeptChunks)
        m_chunks.pop_back();
    m_chunks.push_front({number, std::move(text)});
    return m_chunks.front().text;
}

std::string DictionaryFile::inflate(std::size_t number)
{
    const DictzipChunk &where = m_layout.chunks[number];
    if (!m_textFile.seek(qint64(where.start)))
        throw DictionaryError("dictionary text not readable");
    QByteArray packed = m_textFile.read(where.size);
    if (packed.size() != qint64(where.size))
        throw DictionaryError("dictionary text cut off");

    // Every chunk was flushed on its own: it inflates as raw deflate data without the others.
    z_stream stream{};
    // The negative window size tells zlib to expect raw deflate data, with no zlib or gzip header
    // in front.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw DictionaryError("no inflater");
    std::string out(m_layout.chunkLength, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(packed.data());
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = ::inflate(&stream, Z_SYNC_FLUSH);
    // Z_OK alone isn't enough: zlib also returns it when the output buffer is full and input is
    // left over, so the packed bytes must be used up as well.
    const bool whole = (result == Z_OK || result == Z_STREAM_END) && stream.avail_in == 0;
    out.resize(out.size() - stream.avail_out);
    inflateEnd(&stream);
    // Only the last chunk may be shorter than the others.
    const bool last = number + 1 == m_layout.chunks.size();
    // text() computes a chunk's position as number * chunkLength, so a short chunk in the middle
    // would shift all the text after it.
    if (!whole || out.empty() || (!last && out.size() != m_layout.chunkLength))
        throw DictionaryError("dictionary text chunk " + std::to_string(number) + " corrupt");
    return out;
}

} // namespace quendal
