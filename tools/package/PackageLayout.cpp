/*
 * Decides which files make up the package and describes them in the manifest. The list mixes fixed
 * names, which are listed whether or not they exist, with names found by scanning a further
 * language's folder. writeManifest then walks that list, stops at the first missing file, and
 * writes the manifest once all entries are complete. The other parts of the package must therefore
 * be built before it runs.
 */
#include "PackageLayout.h"

#include <algorithm>
#include <stdexcept>

#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>

#include "PackWriter.h"
#include "app/package/FileDigest.h"
#include "app/package/PackageFolder.h"

namespace quendal::tools::PackageLayout {
namespace {

bool startsWith(const std::string &name, std::string_view prefix) { return name.rfind(prefix, 0) == 0; }

// The course files the content store reads from a further language's folder; the build writes
// other files there too (the course's texts for the lexicon, Persian's pronunciations).
bool isCourseFile(const std::string &name)
{
    if (!name.ends_with(".json"))
        return false;
    for (const char *prefix : {"grammar-", "units-", "dialog-", "listening-", "reading-"})
        if (startsWith(name, prefix))
            return true;
    return false;
}

bool isTranslation(const std::string &name) { return startsWith(name, "vocab_") && name.ends_with(".json"); }

// A folder that cannot be opened gives an empty list, since the error code keeps the iterator from
// throwing. Directory order is unspecified, so the names are sorted to keep the manifest the same
// from run to run.
std::vector<std::string> namesIn(const std::filesystem::path &folder, bool (*wanted)(const std::string &))
{
    std::vector<std::string> out;
    std::error_code error;
    for (const auto &item : std::filesystem::directory_iterator(folder, error))
        if (item.is_regular_file() && wanted(item.path().filename().string()))
            out.push_back(item.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A unit file is the level path of its level: a learner gets it with that level.
std::optional<std::string> courseLevel(const std::string &name)
{
    if (!startsWith(name, "units-"))
        return std::nullopt;
    // Cuts the 6 characters of "units-" and the 5 of ".json": "units-A1.json" has 13, which leaves
    // the 2 of "A1". The subtraction relies on the name having passed isCourseFile, which
    // guarantees both ends. A name whose middle is no known level is still listed, but without a
    // level.
    const std::string level = name.substr(6, name.size() - 6 - 5);
    return std::find(levels().begin(), levels().end(), level) != levels().end() ? std::optional(level) : std::nullopt;
}

void addLanguage(std::vector<PackageFile> &out, const std::filesystem::path &folder, const std::string &code)
{
    const auto add = [&](const std::string &name, std::optional<std::string> level = std::nullopt) {
        // The language code serves twice, as the folder in the path and as the learning language
        // of the entry: "en" and "vocab.json" give "en/vocab.json" with learn "en".
        out.push_back({code + "/" + name, std::move(level), false, std::nullopt, std::nullopt, code});
    };
    add("vocab.json");
    for (const std::string &name : namesIn(folder / code, isTranslation))
        add(name);
    for (const char *name : {"wordbank.json", "lexicon.json", "builtin-patterns.json"})
        add(name);
    // Of the course files, just the unit files can carry a level; for the others courseLevel
    // returns nothing.
    for (const std::string &name : namesIn(folder / code, isCourseFile))
        add(name, courseLevel(name));
    for (const char *name : {"references.json", "references.bin", "voices.json", "voices.bin"})
        add(name);
    for (const std::string &level : levels()) {
        add("sentences-" + level + ".json", level);
        add("sentences-" + level + ".bin", level);
    }
}

} // namespace

const std::vector<std::string> &levels()
{
    static const std::vector<std::string> codes{"A1", "A2", "B1", "B2", "C1"};
    return codes;
}

const std::vector<std::string> &furtherLanguages()
{
    static const std::vector<std::string> codes{"en", "fa"};
    return codes;
}

std::vector<PackageFile> files(const std::filesystem::path &folder, const std::vector<std::string> &languages)
{
    // The model serves every learning language; the rest of the top level is German's.
    std::vector<PackageFile> out{
        {PackageFolder::kModelPackage, std::nullopt, false, std::nullopt, std::nullopt, "all"},
        {"phoneme_vocab.json", std::nullopt, false, std::nullopt, std::nullopt, "all"},
        {"references.json"},
        {"references.bin"},
        {"voices.json"},
        {"voices.bin"},
    };
    // German's files lie at the top of the package and leave `learn` unset, which is how they
    // differ from a further language's.
    for (const std::string &level : levels()) {
        out.push_back({"sentences-" + level + ".json", level});
        out.push_back({"sentences-" + level + ".bin", level});
    }
    out.push_back({"credits.json"});
    // The first name becomes "videos/willkommen-de.mp4". The optional flag goes into the manifest
    // but does not excuse a missing file here: writeManifest requires the videos like the rest.
    for (const char *video : {"willkommen", "laut-ue", "laut-ich"})
        out.push_back({"videos/" + std::string(video) + "-de.mp4", std::nullopt, true, video, "de"});
    for (const std::string &code : languages) {
        // "de" is refused as well, because its files are already in the list above.
        if (std::find(furtherLanguages().begin(), furtherLanguages().end(), code) == furtherLanguages().end())
            throw std::invalid_argument("\"" + code + "\" is no learning language with a folder of its own (en, fa)");
        addLanguage(out, folder, code);
    }
    return out;
}

void writeManifest(const std::filesystem::path &folder, long long version, const std::vector<std::string> &languages)
{
    auto entries = nlohmann::ordered_json::array();
    for (const PackageFile &file : files(folder, languages)) {
        // Made absolute because the file address built from it must not depend on the working
        // directory.
        const std::filesystem::path path = std::filesystem::absolute(folder / file.path);
        if (!std::filesystem::is_regular_file(path))
            throw std::runtime_error("the package has no " + file.path);
        const QString local = QString::fromStdString(path.string());
        nlohmann::ordered_json entry{
            {"path", file.path},
            {"url", QUrl::fromLocalFile(local).toString(QUrl::FullyEncoded).toStdString()},
            {"sha256", FileDigest::ofFile(local).toStdString()},
            {"bytes", static_cast<long long>(std::filesystem::file_size(path))},
        };
        // Unset fields get no key at all; an entry without "learn" thus stands for German.
        if (file.level)
            entry["level"] = *file.level;
        if (file.optional)
            entry["optional"] = true;
        if (file.video)
            entry["video"] = *file.video;
        if (file.lang)
            entry["lang"] = *file.lang;
        if (file.learn)
            entry["learn"] = *file.learn;
        entries.push_back(std::move(entry));
    }
    const nlohmann::ordered_json manifest{{"version", version}, {"files", std::move(entries)}};
    // Reached after all files were found and measured, so a missing one leaves an earlier manifest
    // untouched.
    writeFileAtomically(folder / "manifest.json", manifest.dump(1) + "\n");
}

} // namespace quendal::tools::PackageLayout
