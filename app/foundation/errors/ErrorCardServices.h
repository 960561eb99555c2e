#pragma once
// What an error card reaches besides its own inputs: the URL opener, the package store and the
// package readiness, each possibly absent. A card takes them from the service container attached
// to its error centre unless it is given its own (tests, previews). UI thread only.
#include <memory>
#include <optional>

#include <QString>
#include <QUrl>

#include "app/foundation/errors/AppServicesView.h"
#include "app/foundation/devices/UrlOpener.h"

namespace quendal {

// The package store's level fetching: adds a CEFR level ("B1") to the learning language's wanted
// levels and fetches the level's missing package files, joining a running download.
class PackageLevelsView {
public:
    virtual ~PackageLevelsView() = default;
    virtual void ensureLevel(const QString &level) = 0;
};

// The package readiness: marks the learning language's package as wanted and acts on the
// package state (fetch, check again, or restart with cellular allowed). Its outcome is not used
// here.
class ReadinessView {
public:
    virtual ~ReadinessView() = default;
    virtual void requestPackage(bool allowCellular) = 0;
};

struct ErrorCardServices {
    // Opens the settings page and the report's folder.
    std::shared_ptr<UrlOpener> urlOpener;
    // The package store; its presence makes the package actions available.
    std::shared_ptr<ModelStoreView> models;
    // The same store's level fetching (set both with setPackageStore).
    std::shared_ptr<PackageLevelsView> levels;
    std::shared_ptr<ReadinessView> readiness;
    // This program's page in the system settings. The desktop has none, so the settings action
    // is hidden unless a platform provides one.
    std::optional<QUrl> settingsUrl;

    // One store serves both package interfaces.
    template <class Store>
    void setPackageStore(const std::shared_ptr<Store> &store)
    {
        models = store;
        levels = store;
    }

    // Only the desktop's URL opener: what a card has without a service container.
    static ErrorCardServices desktop();
};

} // namespace quendal
