/*
 * Adapters through which the error centre reads a service container without owning what is in it.
 * Each adapter holds a weak or guarded pointer, takes hold of its target for the length of one
 * call, and gives a neutral answer or does nothing once the target has gone. ContainerErrorView
 * makes its three adapters on construction and hands out the same ones from then on. The package
 * adapter has two roles: it is the model store view, and it also supplies the levels for error
 * cards.
 */
#include "app/shell/ContainerErrorView.h"

#include <QPointer>

#include "app/audio/ReferenceLibrary.h"
#include "app/package/ModelStore.h"
#include "app/package/Readiness.h"
#include "app/audio/sentences/SentenceLibrary.h"
#include "app/shell/AppServices.h"

namespace quendal {
namespace {

// One object behind two interfaces, so that cardServices() can reach the levels view through the
// pointer kept as a ModelStoreView.
class PackageStoreView final : public ModelStoreView, public PackageLevelsView {
public:
    explicit PackageStoreView(const SpeechPackage &package) : m_store(package.store), m_library(package.references) {}

    QString stateCaseText() const override
    {
        // The locked pointer holds the store until the return, so the store cannot go away between
        // the test and the use.
        const auto store = m_store.lock();
        return store ? store->state().text() : QStringLiteral("-");
    }
    int installedVersion() const override
    {
        const auto store = m_store.lock();
        return store ? int(store->installedVersion()) : 0;
    }
    std::optional<int> manifestVersion() const override
    {
        const auto store = m_store.lock();
        // A store that is gone and a store without a manifest give the same answer, no value,
        // where installedVersion() falls back to 0 for a store that is gone.
        if (!store || !store->manifest())
            return std::nullopt;
        return int(store->manifest()->version);
    }
    bool cpuOnly() const override
    {
        const auto store = m_store.lock();
        return store && store->cpuOnly();
    }
    bool hasLexicon() const override
    {
        const auto store = m_store.lock();
        return store && store->lexicon();
    }
    int referenceVoiceCount() const override
    {
        // The library is the store's: it goes with it.
        return m_library ? int(m_library->voices().size()) : 0;
    }
    void startDownload(bool allowCellular, std::optional<bool> recompile) override
    {
        if (const auto store = m_store.lock())
            store->startDownload(allowCellular, recompile);
    }
    void ensureLevel(const QString &level) override
    {
        if (const auto store = m_store.lock())
            store->ensureLevel(level);
    }

private:
    std::weak_ptr<ModelStore> m_store;
    // Becomes null by itself when the library is destroyed, which is what the test in
    // referenceVoiceCount() relies on.
    QPointer<ReferenceLibrary> m_library;
};

class SentenceStatus final : public SentenceLibraryView {
public:
    explicit SentenceStatus(std::weak_ptr<SentenceLibrary> library) : m_library(std::move(library)) {}

    QString statusLine() const override
    {
        const auto library = m_library.lock();
        return library ? library->statusLine() : QStringLiteral("-");
    }

private:
    std::weak_ptr<SentenceLibrary> m_library;
};

class ReadinessRequests final : public ReadinessView {
public:
    explicit ReadinessRequests(std::weak_ptr<Readiness> readiness) : m_readiness(std::move(readiness)) {}

    void requestPackage(bool allowCellular) override
    {
        if (const auto readiness = m_readiness.lock())
            readiness->requestPackage(allowCellular);
    }

private:
    std::weak_ptr<Readiness> m_readiness;
};

} // namespace

// The language is read once, here, while the settings are kept by reference and must outlive this
// view.
ContainerErrorView::ContainerErrorView(const AppServices &services)
    : m_models(std::make_shared<PackageStoreView>(services.package())),
      m_sentences(std::make_shared<SentenceStatus>(services.sentences())),
      m_readiness(std::make_shared<ReadinessRequests>(services.readiness())),
      m_language(services.language()),
      m_settings(services.settings())
{
}

RecordPermission ContainerErrorView::recordPermission() const { return DesktopRecordPermission().permission(); }

ErrorCardServices ContainerErrorView::cardServices() const
{
    // The base fills the card services first; the two assignments below then replace its levels
    // and readiness.
    ErrorCardServices services = AppServicesView::cardServices();
    // A cast across to the second interface. It succeeds because the constructor puts a
    // PackageStoreView into m_models; a class without PackageLevelsView there would give null. The
    // result shares ownership with m_models.
    services.levels = std::dynamic_pointer_cast<PackageLevelsView>(m_models);
    services.readiness = m_readiness;
    return services;
}

} // namespace quendal
