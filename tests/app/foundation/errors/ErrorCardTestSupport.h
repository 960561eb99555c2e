#pragma once
// Stand-ins for what the error card reaches: a package store that also fetches levels, the
// package readiness, services built from them with a recording URL opener, and a container
// that hands them out. Also readable
// test output for Qt's texts.
#include <memory>
#include <ostream>
#include <vector>

#include <QString>
#include <QStringList>

#include "FakeServices.h"
#include "app/foundation/errors/ErrorCardServices.h"
#include "tests/support/QtPrinters.h"

namespace quendal::testing {

class FakePackageStore : public FakeModelStore, public PackageLevelsView {
public:
    std::vector<QString> levels;
    void ensureLevel(const QString &level) override { levels.push_back(level); }
};

class FakeReadiness : public ReadinessView {
public:
    std::vector<bool> requests; // allowCellular of each request
    void requestPackage(bool allowCellular) override { requests.push_back(allowCellular); }
};

struct CardFakes {
    std::shared_ptr<FakeUrlOpener> opener = std::make_shared<FakeUrlOpener>();
    std::shared_ptr<FakePackageStore> store = std::make_shared<FakePackageStore>();
    std::shared_ptr<FakeReadiness> readiness = std::make_shared<FakeReadiness>();

    // Only the opener: no package store, no readiness, no settings page (this platform).
    ErrorCardServices bare() const
    {
        ErrorCardServices services;
        services.urlOpener = opener;
        return services;
    }
    ErrorCardServices withStore() const
    {
        ErrorCardServices services = bare();
        services.setPackageStore(store);
        return services;
    }
    ErrorCardServices withReadiness() const
    {
        ErrorCardServices services = withStore();
        services.readiness = readiness;
        return services;
    }
};

// A service container that hands error cards the given services.
class CardContainer : public FakeServices {
public:
    using FakeServices::FakeServices;
    ErrorCardServices card;
    ErrorCardServices cardServices() const override { return card; }
};

} // namespace quendal::testing
