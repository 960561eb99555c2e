#pragma once
// What the error centre reads of the service container and its services. The package store,
// the sentence library and the container implement these; tests use fakes. All calls on the
// UI thread.
#include <memory>
#include <optional>

#include <QString>

#include "app/foundation/devices/RecordPermission.h"
#include "app/foundation/settings/LearnLanguage.h"

namespace quendal {

class AppSettings;
struct ErrorCardServices;

// The language-package store, as far as the error centre reads it.
class ModelStoreView {
public:
    virtual ~ModelStoreView() = default;

    // The case text of the store's state: ready, checking, needsDownload(bytes: 1200), …
    virtual QString stateCaseText() const = 0;
    // The version of the installed package.
    virtual int installedVersion() const = 0;
    // The version of the package list the store knows, nothing when it knows none.
    virtual std::optional<int> manifestVersion() const = 0;
    // The phoneme model runs on the processor only.
    virtual bool cpuOnly() const = 0;
    // A pronunciation lexicon is loaded.
    virtual bool hasLexicon() const = 0;
    // Entries of the reference library's voice table.
    virtual int referenceVoiceCount() const = 0;
    // Fetches the missing or changed package files (nothing when no package list is known).
    // `recompile` absent = no preference.
    virtual void startDownload(bool allowCellular, std::optional<bool> recompile) = 0;
};

// The library of recorded example sentences.
class SentenceLibraryView {
public:
    virtual ~SentenceLibraryView() = default;

    // "loaded <levels> · missing <levels> · unreadable <levels> · fallbacks <n>".
    virtual QString statusLine() const = 0;
};

// The service container. Its services are shared so that the error centre can hold them
// weakly: an old container's services may go away after a new one was attached.
class AppServicesView {
public:
    virtual ~AppServicesView() = default;

    virtual std::shared_ptr<ModelStoreView> models() const = 0;
    virtual std::shared_ptr<SentenceLibraryView> sentences() const = 0;
    // The learning language the container was built for.
    virtual LearnLanguage learnLanguage() const = 0;
    // The run's settings store the container reads; it outlives every container.
    virtual AppSettings &settings() const = 0;
    // The microphone permission as it stands.
    virtual RecordPermission recordPermission() const = 0;
    // What error cards reach; by default the desktop's URL opener and the package store of
    // models() without level fetching or readiness.
    virtual ErrorCardServices cardServices() const;
};

} // namespace quendal
