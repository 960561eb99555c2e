/*
 * Supplies settable answers behind the view interfaces. Tests change the public fields, and the
 * getters return whatever the fields hold at the time of the call. FakeServices hands out its
 * store and library as shared pointers, so a test and the code it runs work on the same objects.
 */
#pragma once
// Stand-ins for the package store, the sentence library and the service container, as the
// error centre reads them.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/foundation/errors/AppServicesView.h"
#include "support/FakeDevices.h"

namespace quendal::testing {

// The defaults describe a usable package, version 3, with version 4 on offer.
class FakeModelStore : public ModelStoreView {
public:
    QString state = QStringLiteral("ready");
    int installed = 3;
    // Set to nullopt for the case in which no manifest version is known.
    std::optional<int> manifest = 4;
    bool onCpuOnly = false;
    bool lexicon = true;
    int voices = 2;
    // (allowCellular, recompile) of every startDownload call.
    std::vector<std::pair<bool, std::optional<bool>>> downloads;

    QString stateCaseText() const override { return state; }
    int installedVersion() const override { return installed; }
    std::optional<int> manifestVersion() const override { return manifest; }
    bool cpuOnly() const override { return onCpuOnly; }
    bool hasLexicon() const override { return lexicon; }
    int referenceVoiceCount() const override { return voices; }
    // Only records the request. The state and the installed version stay as they are, so a test
    // that needs a finished download must set them itself.
    void startDownload(bool allowCellular, std::optional<bool> recompile) override
    {
        downloads.emplace_back(allowCellular, recompile);
    }
};

class FakeSentenceLibrary : public SentenceLibraryView {
public:
    QString line = QStringLiteral("loaded A1 \u00B7 missing B1 \u00B7 unreadable - \u00B7 fallbacks 0");
    QString statusLine() const override { return line; }
};

class FakeServices : public AppServicesView {
public:
    // `settings` (usually the test environment's) must outlive it.
    explicit FakeServices(AppSettings &settings) : m_settings(settings) {}

    // A test may change this object or put another in its place, even after the services were
    // attached; the next models() call returns the current one.
    std::shared_ptr<FakeModelStore> modelStore = std::make_shared<FakeModelStore>();
    std::shared_ptr<FakeSentenceLibrary> library = std::make_shared<FakeSentenceLibrary>();
    LearnLanguage language = LearnLanguage::de;
    std::shared_ptr<FakeRecordPermission> microphone = std::make_shared<FakeRecordPermission>();

    std::shared_ptr<ModelStoreView> models() const override { return modelStore; }
    std::shared_ptr<SentenceLibraryView> sentences() const override { return library; }
    LearnLanguage learnLanguage() const override { return language; }
    // Asks the microphone fake on each call, so a changed answer shows at once.
    RecordPermission recordPermission() const override { return microphone->permission(); }
    AppSettings &settings() const override { return m_settings; }

private:
    AppSettings &m_settings;
};

} // namespace quendal::testing
