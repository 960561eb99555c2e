#pragma once
// Sentence packs written into a folder by the tests: M4A clips concatenated in
// "sentences-<level>.bin" with their index "sentences-<level>.json".
#include <string>

#include <QByteArray>
#include <QDir>
#include <QString>

#include <nlohmann/json.hpp>

#include "tests/app/audio/ReferencePackFixture.h"

namespace quendal::test {

struct SentencePackFiles {
    nlohmann::json clips = nlohmann::json::object();
    QByteArray data;

    // Appends the file to the data and indexes it under the key.
    SentencePackFiles &add(const std::string &key, const QByteArray &file, const std::string &voice = "vulmo")
    {
        clips[key] = {{"o", data.size()}, {"b", file.size()}, {"d", 0.5}, {"v", voice}};
        data.append(file);
        return *this;
    }
    // An entry with the given range, whatever the data holds.
    SentencePackFiles &entry(const std::string &key, std::int64_t offset, std::int64_t length)
    {
        clips[key] = {{"o", offset}, {"b", length}, {"d", 1.0}, {"v", "nerba"}};
        return *this;
    }
    void writeIndex(const QDir &dir, const QString &level) const
    {
        writeFile(dir, "sentences-" + level + ".json", jsonBytes({{"clips", clips}, {"version", 2}}));
    }
    void writeData(const QDir &dir, const QString &level) const { writeFile(dir, "sentences-" + level + ".bin", data); }
    void write(const QDir &dir, const QString &level) const
    {
        writeIndex(dir, level);
        writeData(dir, level);
    }
};

} // namespace quendal::test
