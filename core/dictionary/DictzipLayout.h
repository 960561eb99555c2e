#pragma once
// Where the pieces of a dictzip file lie. A dictzip file is a gzip file whose text was deflated
// in chunks of equal uncompressed length, each flushed so that it inflates on its own; the
// gzip header's extra field "RA" lists every chunk's compressed size. Any stretch of the text
// is then read by inflating only the chunks that hold it.
#include <cstdint>
#include <string_view>
#include <vector>

namespace quendal {

struct DictzipChunk {
    std::uint64_t start = 0; // byte offset of its raw deflate data in the file
    std::uint32_t size = 0;  // compressed bytes

    bool operator==(const DictzipChunk &) const = default;
};

struct DictzipLayout {
    std::uint32_t chunkLength = 0; // uncompressed bytes of every chunk but the last
    std::vector<DictzipChunk> chunks;

    // Reads the gzip header at the start of a file of `fileSize` bytes; `head` is the file's
    // beginning (at least the whole header). Throws DictionaryError unless the header is a
    // dictzip header and its chunks, followed by the stream's final empty block and the 8-byte
    // gzip trailer, end at the end of the file (a truncated file is refused, and so is one with
    // more than a few bytes after its chunks).
    static DictzipLayout fromHeader(std::string_view head, std::uint64_t fileSize);

    // The first and last chunk holding the uncompressed bytes [offset, offset + length); throws
    // DictionaryError when they lie beyond the last chunk or the length is 0.
    struct Span {
        std::size_t first = 0;
        std::size_t last = 0;
    };
    Span span(std::uint64_t offset, std::uint64_t length) const;
};

} // namespace quendal
