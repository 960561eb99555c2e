/*
 * Gathers clips in memory until one call puts them on disk: the append overloads all grow one byte
 * string, add files a record under its key, and write turns the two into data and index. A caller
 * appends a clip's bytes first, because the record has to carry the offset that append returns.
 */
#include "PackWriter.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace quendal::tools {

nlohmann::ordered_json encode(const ReferenceClip &clip)
{
    nlohmann::ordered_json out{{"word", clip.word},     {"offset", clip.offset}, {"bytes", clip.bytes},
                               {"author", clip.author}, {"license", clip.license}, {"url", clip.url}};
    // The optional fields are left out when unset, not written as null.
    if (clip.phones) {
        auto phones = nlohmann::ordered_json::array();
        for (const ReferencePhoneSpan &span : *clip.phones)
            phones.push_back({{"c", span.c}, {"s", span.s}, {"e", span.e}});
        out["phones"] = std::move(phones);
    }
    if (clip.stress)
        out["stress"] = *clip.stress;
    return out;
}

nlohmann::ordered_json encode(const ReferenceVoice &voice)
{
    return {{"w", voice.w}, {"o", voice.o}, {"b", voice.b}, {"a", voice.a}, {"l", voice.l}, {"u", voice.u}};
}

nlohmann::ordered_json encode(const SentenceClip &clip)
{
    return {{"o", clip.o}, {"b", clip.b}, {"d", clip.d}, {"v", clip.v}};
}

std::int64_t PackWriter::append(std::span<const std::byte> bytes)
{
    // The size before appending is where the new bytes start: after a first clip of 300 bytes the
    // next one gets offset 300.
    const auto offset = static_cast<std::int64_t>(m_data.size());
    m_data.append(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    return offset;
}

std::int64_t PackWriter::append(std::span<const std::int16_t> samples)
{
    static_assert(std::endian::native == std::endian::little, "the packs store little-endian samples");
    return append(std::as_bytes(samples));
}

std::int64_t PackWriter::append(const QByteArray &file)
{
    return append(std::as_bytes(std::span(file.constData(), static_cast<std::size_t>(file.size()))));
}

bool PackWriter::add(const std::string &key, nlohmann::ordered_json record)
{
    // Bytes appended for a refused record stay in the data, so ask contains before appending.
    if (contains(key))
        return false;
    m_clips[key] = std::move(record);
    return true;
}

bool PackWriter::contains(const std::string &key) const { return m_clips.contains(key); }

void PackWriter::write(const std::filesystem::path &folder, const std::string &stem, bool synthetic) const
{
    nlohmann::ordered_json index{{"clips", m_clips}};
    if (synthetic)
        index["synthetic"] = true;
    // Data goes first, so a new index never appears before the bytes its offsets point into.
    writeFileAtomically(folder / (stem + ".bin"), m_data);
    writeFileAtomically(folder / (stem + ".json"), index.dump());
}

void writeFileAtomically(const std::filesystem::path &path, std::string_view bytes)
{
    std::filesystem::create_directories(path.parent_path());
    const std::filesystem::path temporary = path.string() + ".part";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed open or write shows here too, and throwing now leaves the file at `path` as it
        // was.
        if (!out.flush())
            throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path);
}

} // namespace quendal::tools
