#pragma once
// The files of the language package built with the app, with what the manifest says of each,
// and the manifest itself: every file's digest, size and local address.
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
};

namespace PackageLayout {

// The levels that get reference words and sentence packs.
const std::vector<std::string> &levels();
// Every file, in manifest order.
const std::vector<PackageFile> &files();

// Writes "manifest.json" into the package folder from the files there. Throws
// std::runtime_error naming a file that is missing.
void writeManifest(const std::filesystem::path &folder, long long version);

} // namespace PackageLayout
} // namespace quendal::tools
