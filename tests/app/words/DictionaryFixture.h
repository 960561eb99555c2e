#pragma once
// Writes a small dictd dictionary the way the dictionary tools do: the entries' texts one after
// the other, an index sorted bytewise with base-64 numbers, and the text compressed by dictzip
// (raw deflate, a full flush every `chunkLength` bytes, the chunk sizes in the "RA" extra field,
// the stream finished after the last chunk).
// Short chunks make entries straddle chunk borders.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

#include <QByteArray>
#include <QString>

#include "support/TempAppEnvironment.h"

namespace quendal::testing {

struct FixtureEntry {
    std::string headword; // as indexed (lower-cased by the tools)
    std::string text;
};

inline std::string base64Number(std::uint64_t value)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    do {
        out.insert(out.begin(), kDigits[value % 64]);
        value /= 64;
    } while (value > 0);
    return out;
}

inline void putU16(std::string &out, unsigned value)
{
    out += char(value & 0xff);
    out += char((value >> 8) & 0xff);
}

inline std::string dictzipped(std::string_view text, unsigned chunkLength)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    std::vector<std::string> chunks;
    for (std::size_t at = 0; at < text.size(); at += chunkLength) {
        const std::string_view piece = text.substr(at, chunkLength);
        std::string packed(deflateBound(&stream, uLong(piece.size())) + 64, '\0');
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(piece.data()));
        stream.avail_in = uInt(piece.size());
        stream.next_out = reinterpret_cast<Bytef *>(packed.data());
        stream.avail_out = uInt(packed.size());
        deflate(&stream, Z_FULL_FLUSH);
        packed.resize(packed.size() - stream.avail_out);
        chunks.push_back(std::move(packed));
    }
    // The stream's end, an empty final block, follows the chunks outside the table.
    std::string finish(16, '\0');
    stream.next_out = reinterpret_cast<Bytef *>(finish.data());
    stream.avail_out = uInt(finish.size());
    deflate(&stream, Z_FINISH);
    finish.resize(finish.size() - stream.avail_out);
    deflateEnd(&stream);

    std::string out{"\x1f\x8b\x08\x0c", 4}; // deflate; an extra field and a name follow
    out += std::string(4, '\0');             // time
    out += "\x02\x03";                       // best compression, Unix
    std::string field = "RA";
    putU16(field, 6 + 2 * unsigned(chunks.size()));
    putU16(field, 1);
    putU16(field, chunkLength);
    putU16(field, unsigned(chunks.size()));
    for (const std::string &chunk : chunks)
        putU16(field, unsigned(chunk.size()));
    putU16(out, unsigned(field.size()));
    out += field;
    out += std::string("fixture.dict") + '\0';
    for (const std::string &chunk : chunks)
        out += chunk;
    out += finish;
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(text.data()), uInt(text.size()));
    for (const std::uint64_t word : {std::uint64_t(crc), std::uint64_t(text.size())})
        for (int i = 0; i < 4; ++i)
            out += char((word >> (8 * i)) & 0xff);
    return out;
}

// Writes `<folder>/<name>.index` and `<folder>/<name>.dict.dz`.
inline void writeDictionary(const QString &folder, const QString &name, std::vector<FixtureEntry> entries,
                            unsigned chunkLength = 64)
{
    std::string text;
    std::vector<std::string> lines;
    for (const FixtureEntry &entry : entries) {
        lines.push_back(entry.headword + '\t' + base64Number(text.size()) + '\t' + base64Number(entry.text.size()) + '\n');
        text += entry.text;
    }
    std::stable_sort(lines.begin(), lines.end(), [](const std::string &a, const std::string &b) {
        return a.substr(0, a.find('\t')) < b.substr(0, b.find('\t'));
    });
    std::string index;
    for (const std::string &line : lines)
        index += line;
    const QString base = folder + QLatin1Char('/') + name;
    TempAppEnvironment::writeFileAt(base + QLatin1String(".index"), QByteArray::fromStdString(index));
    TempAppEnvironment::writeFileAt(base + QLatin1String(".dict.dz"), QByteArray::fromStdString(dictzipped(text, chunkLength)));
}

} // namespace quendal::testing
