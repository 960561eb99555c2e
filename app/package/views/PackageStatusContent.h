#pragma once
// What the package status view draws in one of its four styles, decided from the package status,
// the network kind, the learning language and, for the row's ready details, the store's version,
// manifest and silent update. A value: PackageStatusModel publishes it, the QML lays it out.
#include <optional>

#include <QString>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/package/ModelStore.h"
#include "app/package/NetworkMonitor.h"
#include "app/package/ReadinessPackageStatus.h"

namespace quendal {

enum class PackageStatusStyle { row, banner, gate, inlined };

// "row", "banner", "gate", "inline"; anything else is nothing.
std::optional<PackageStatusStyle> packageStatusStyleFromName(const QString &name);

// The store's fields the row shows once the package is ready.
struct PackageUpdateFacts {
    qint64 installedVersion = 0;
    // The held manifest's version; empty without a manifest.
    std::optional<qint64> manifestVersion;
    std::optional<ModelStore::SilentProgress> silentProgress;
    std::optional<PackageProblem> silentError;
    // The update's new model is being prepared.
    bool preparingUpdate = false;
    // The package comes from a folder on this device (the application's own build): its files
    // are copied in, not downloaded.
    bool fromThisDevice = false;

    static PackageUpdateFacts of(const ModelStore &models);
};

struct PackageStatusContent {
    // What sits at the row's trailing edge, or under the banner and the inline row.
    enum class Trailing { none, action, checkNow };

    bool drawn = false;
    // "package." + the status's case name.
    QString identifier;
    QString symbol;
    QString symbolColor = QStringLiteral("inkSecondary");
    // The heading ("Language package", the inline notice); empty in the gate.
    QString title;
    // The row's details, the banner's and the inline status line, the gate's main text.
    QString text;
    QString textColor = QStringLiteral("inkSecondary");
    bool showsProgress = false;
    double progress = 0;
    // A second line: the cellular or offline note, or the gate's promise to open by itself.
    QString note;
    QString noteColor = QStringLiteral("inkSecondary");
    // The banner's explanation of what needs the package.
    QString explanation;
    // The gate's indeterminate indicator (checking, preparing).
    bool showsSpinner = false;
    Trailing trailing = Trailing::none;

    static PackageStatusContent make(PackageStatusStyle style, const ReadinessPackageStatus &status,
                                     NetworkMonitor::Kind network, LearnLanguage language,
                                     const PackageUpdateFacts &facts = {});

    friend bool operator==(const PackageStatusContent &, const PackageStatusContent &) = default;
};

} // namespace quendal
