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

const std::vector<std::string> &levels()
{
    static const std::vector<std::string> codes{"A1", "A2", "B1", "B2", "C1"};
    return codes;
}

const std::vector<PackageFile> &files()
{
    static const std::vector<PackageFile> list = [] {
        std::vector<PackageFile> out{
            {PackageFolder::kModelPackage},
            {"phoneme_vocab.json"},
            {"references.json"},
            {"references.bin"},
            {"voices.json"},
            {"voices.bin"},
        };
        for (const std::string &level : levels()) {
            out.push_back({"sentences-" + level + ".json", level});
            out.push_back({"sentences-" + level + ".bin", level});
        }
        out.push_back({"credits.json"});
        for (const char *video : {"willkommen", "laut-ue", "laut-ich"})
            out.push_back({"videos/" + std::string(video) + "-de.mp4", std::nullopt, true, video, "de"});
        return out;
    }();
    return list;
}

const std::vector<std::string> &courseLanguages()
{
    static const std::vector<std::string> codes{"en"};
    return codes;
}

std::vector<PackageFile> courseFiles(const std::filesystem::path &folder, const std::string &language)
{
    const std::filesystem::path root = folder / language;
    if (!std::filesystem::is_directory(root))
        throw std::runtime_error("the package has no folder " + language);
    std::vector<PackageFile> out;
    for (const auto &item : std::filesystem::recursive_directory_iterator(root)) {
        if (!item.is_regular_file())
            continue;
        PackageFile file{language + "/" + std::filesystem::relative(item.path(), root).generic_string()};
        file.learn = language;
        out.push_back(std::move(file));
    }
    if (out.empty())
        throw std::runtime_error("the package's folder " + language + " is empty");
    std::sort(out.begin(), out.end(), [](const PackageFile &a, const PackageFile &b) { return a.path < b.path; });
    return out;
}

void writeManifest(const std::filesystem::path &folder, long long version)
{
    std::vector<PackageFile> all = files();
    for (const std::string &language : courseLanguages()) {
        std::vector<PackageFile> course = courseFiles(folder, language);
        all.insert(all.end(), course.begin(), course.end());
    }
    auto entries = nlohmann::ordered_json::array();
    for (const PackageFile &file : all) {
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
    writeFileAtomically(folder / "manifest.json", manifest.dump(1) + "\n");
}

} // namespace quendal::tools::PackageLayout
