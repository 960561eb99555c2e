#pragma once
// Which addresses the language package may come from, and where its manifest is found.
#include <QString>
#include <QUrl>

namespace quendal {
class AppSettings;
}

namespace quendal::PackageUrl {

// https anywhere; http only to a loopback host (127.0.0.0/8, ::1, localhost); file. Anything
// else, a relative address included, is refused.
bool isAccepted(const QUrl &url);

// The manifest's address: the setting "packageManifestURL" in `store`, else the environment variable
// QUENDAL_PACKAGE_URL, else the package built with the application (a file: URL), so a fresh
// build works without a network. A set value that does not parse is skipped.
QUrl manifestUrl(const AppSettings &store);

// The built package's manifest, known when the application was built.
QUrl builtPackageManifest();

inline constexpr char kSettingKey[] = "packageManifestURL";
inline constexpr char kEnvironmentVariable[] = "QUENDAL_PACKAGE_URL";

} // namespace quendal::PackageUrl
