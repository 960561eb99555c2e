#pragma once
// One pack of the package: an index ("<stem>.json", the object "clips" from key to record)
// and its data ("<stem>.bin", the records' bytes one after another, no header or padding).
// Both files are written whole under temporary names and renamed into place, so an
// interrupted build never leaves a pack that looks finished.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include <QByteArray>
#include <nlohmann/json.hpp>

#include "app/audio/ReferenceRecords.h"
#include "app/audio/sentences/SentenceRecords.h"

namespace quendal::tools {

// The index records in the field order of their formats.
nlohmann::ordered_json encode(const ReferenceClip &clip);
nlohmann::ordered_json encode(const ReferenceVoice &voice);
nlohmann::ordered_json encode(const SentenceClip &clip);

class PackWriter {
public:
    // Appends one record's bytes; returns their offset in the data file.
    std::int64_t append(std::span<const std::byte> bytes);
    std::int64_t append(std::span<const std::int16_t> samples);
    std::int64_t append(const QByteArray &file);
    // The first record stored under a key wins; false when the key was taken.
    bool add(const std::string &key, nlohmann::ordered_json record);
    bool contains(const std::string &key) const;
    std::size_t size() const { return m_clips.size(); }

    // Writes "<stem>.json" and "<stem>.bin" into `folder`; `synthetic` marks an index whose
    // clips a speech engine rendered. Throws std::runtime_error.
    void write(const std::filesystem::path &folder, const std::string &stem, bool synthetic = false) const;

private:
    nlohmann::ordered_json m_clips = nlohmann::ordered_json::object();
    std::string m_data;
};

// Writes `bytes` to `path` through a temporary file in the same folder. Throws std::runtime_error.
void writeFileAtomically(const std::filesystem::path &path, std::string_view bytes);

} // namespace quendal::tools
