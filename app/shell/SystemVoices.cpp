#include "app/shell/SystemVoices.h"

#include <QPointer>

#include "app/audio/QtAudioOutput.h"
#include "app/audio/voice/EspeakVoiceBackend.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "app/foundation/settings/AppSettings.h"

namespace quendal {
namespace {

struct Catalogs {
    std::shared_ptr<VoiceCatalog> placed;
    std::shared_ptr<VoiceCatalog> system;
    // Empty once the store the system's catalog reads is gone.
    QPointer<AppSettings> systemStore;
};

// Kept to the end of the process: the catalog is a QObject, which a static destructor would
// destroy after the application object is gone.
Catalogs &catalogs()
{
    static auto *all = new Catalogs();
    return *all;
}

} // namespace

std::shared_ptr<VoiceCatalog> SystemVoices::catalog(AppSettings &settings)
{
    Catalogs &all = catalogs();
    if (all.placed)
        return all.placed;
    if (!all.system || all.systemStore != &settings) {
        all.system = std::make_shared<VoiceCatalog>(
            settings, std::make_shared<EspeakVoiceBackend>([] { return std::make_shared<QtAudioOutput>(); }));
        all.systemStore = &settings;
    }
    return all.system;
}

void SystemVoices::setCatalog(std::shared_ptr<VoiceCatalog> catalog) { catalogs().placed = std::move(catalog); }

} // namespace quendal
