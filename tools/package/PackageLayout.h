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
    // The learning language the file belongs to: absent for German, "all" for the model.
    std::optional<std::string> learn;
};

namespace PackageLayout {

// The levels that get reference words and sentence packs.
const std::vector<std::string> &levels();
// The learning languages whose content lies in a folder of their own ("en", "fa").
const std::vector<std::string> &furtherLanguages();

// Every file, in manifest order: German's, then each further language's in `languages`, whose
// content files are those found in its folder (the course's set follows its sources). Throws
// std::invalid_argument for a language that is no further learning language.
std::vector<PackageFile> files(const std::filesystem::path &folder, const std::vector<std::string> &languages = {});

// Writes "manifest.json" into the package folder from the files there. Throws
// std::runtime_error naming a file that is missing.
void writeManifest(const std::filesystem::path &folder, long long version, const std::vector<std::string> &languages = {});

} // namespace PackageLayout
} // namespace quendal::tools
