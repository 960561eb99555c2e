#pragma once
// The files of the language package built with the app, with what the manifest says of each,
// and the manifest itself: every file's digest, size and local address. The German course is
// built into the app; a further learning language's course lies in its own folder of the package.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quendal::tools {

struct PackageFile {
    std::string path; // inside the package folder
    std::optional<std::string> level;
    bool optional = false;
    std::optional<std::string> video;
    std::optional<std::string> lang;
    // The learning language the file belongs to; absent: German.
    std::optional<std::string> learn;
};

namespace PackageLayout {

// The levels that get reference words and sentence packs.
const std::vector<std::string> &levels();
// The German and shared files, in manifest order.
const std::vector<PackageFile> &files();
// The learning languages whose course the package carries, each in its folder ("en").
const std::vector<std::string> &courseLanguages();
// Every file of a course language's folder inside the package folder, sorted by path, each
// belonging to that language. Throws std::runtime_error when the folder is missing or empty.
std::vector<PackageFile> courseFiles(const std::filesystem::path &folder, const std::string &language);

// Writes "manifest.json" into the package folder: the German and shared files, then each course
// language's. Throws std::runtime_error naming a file or folder that is missing.
void writeManifest(const std::filesystem::path &folder, long long version);

} // namespace PackageLayout
} // namespace quendal::tools
