#pragma once
// Small reference-voice packs written into a folder by the tests: clips as 16-bit samples in
// "references.bin" with their index, speaker recordings as M4A files in "voices.bin" with theirs.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <nlohmann/json.hpp>

namespace quendal::test {

// Little-endian 16-bit samples.
inline QByteArray pcm16Bytes(const std::vector<std::int16_t> &samples)
{
    QByteArray out;
    for (std::int16_t v : samples) {
        const auto u = static_cast<std::uint16_t>(v);
        out.append(static_cast<char>(u & 0xff));
        out.append(static_cast<char>(u >> 8));
    }
    return out;
}

// Sample i holds the value i: a played value (× 32768) names its index in the clip.
inline std::vector<std::int16_t> indexSamples(int count)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    return out;
}

inline void writeFile(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write fixture " + name.toStdString());
}

inline QByteArray jsonBytes(const nlohmann::json &j)
{
    return QByteArray::fromStdString(j.dump());
}

// Builds one pack; entries are appended to the .bin data with their index records.
struct ReferencePack {
    nlohmann::json clips = nlohmann::json::object();
    nlohmann::json voices = nlohmann::json::object();
    QByteArray references;
    QByteArray voiceBytes;
    // The indexes' "synthetic" mark; absent when none.
    std::optional<bool> syntheticClips;
    std::optional<bool> syntheticVoices;

    nlohmann::json &addClip(const std::string &key, const std::string &word, const QByteArray &pcm)
    {
        clips[key] = {{"word", word},     {"offset", references.size()}, {"bytes", pcm.size()},
                      {"author", "Ada"},  {"license", "CC BY 4.0"},      {"url", "https://example.org/" + key}};
        references.append(pcm);
        return clips[key];
    }
    nlohmann::json &addVoice(const std::string &key, const std::string &word, const QByteArray &file)
    {
        voices[key] = {{"w", word}, {"o", voiceBytes.size()}, {"b", file.size()},
                       {"a", "Ben"}, {"l", "CC0"},             {"u", "https://example.org/v/" + key}};
        voiceBytes.append(file);
        return voices[key];
    }
    void writeClips(const QDir &dir) const
    {
        nlohmann::json index{{"clips", clips}, {"version", 1}};
        if (syntheticClips)
            index["synthetic"] = *syntheticClips;
        writeFile(dir, QStringLiteral("references.json"), jsonBytes(index));
        writeFile(dir, QStringLiteral("references.bin"), references);
    }
    void writeVoices(const QDir &dir) const
    {
        nlohmann::json index{{"clips", voices}};
        if (syntheticVoices)
            index["synthetic"] = *syntheticVoices;
        writeFile(dir, QStringLiteral("voices.json"), jsonBytes(index));
        writeFile(dir, QStringLiteral("voices.bin"), voiceBytes);
    }
    void write(const QDir &dir) const
    {
        writeClips(dir);
        writeVoices(dir);
    }
};

} // namespace quendal::test
