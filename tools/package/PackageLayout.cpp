#include "PackageLayout.h"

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

void writeManifest(const std::filesystem::path &folder, long long version)
{
    auto entries = nlohmann::ordered_json::array();
    for (const PackageFile &file : files()) {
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
        entries.push_back(std::move(entry));
    }
    const nlohmann::ordered_json manifest{{"version", version}, {"files", std::move(entries)}};
    writeFileAtomically(folder / "manifest.json", manifest.dump(1) + "\n");
}

} // namespace quendal::tools::PackageLayout
