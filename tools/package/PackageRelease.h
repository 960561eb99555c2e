#pragma once
// A release of the built package for a package host: a folder that any static web server can
// serve as it stands, the manifest at its fixed release address and every file at the address
// its entry names, all below one base address.
#include <filesystem>
#include <optional>
#include <string>

#include <QUrl>

namespace quendal::tools::PackageRelease {

// Where the manifest lies below the base address (and below the release folder); the files
// lie in the same folder under their package paths.
inline constexpr char kFolder[] = "releases/download/models-v1/";
inline constexpr char kManifestPath[] = "releases/download/models-v1/manifest.json";

// Copies every file of the package folder's manifest into `release` and writes the manifest
// there with each entry's "url" under `base` (https, or http to a loopback host) and, when
// given, another version. Every file's size and digest are checked against the manifest first;
// the manifest is written last, so an interrupted run leaves no release that looks finished.
// Throws std::runtime_error naming what is wrong.
void write(const std::filesystem::path &package, const std::filesystem::path &release, const QUrl &base,
           std::optional<long long> version = std::nullopt);

// The manifest's address for a base address.
QUrl manifestUrl(const QUrl &base);

} // namespace quendal::tools::PackageRelease
