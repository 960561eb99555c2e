#include "app/shell/SystemVoices.h"

#include "app/audio/QtAudioOutput.h"
#include "app/audio/voice/EspeakVoiceBackend.h"
#include "app/audio/voice/VoiceCatalog.h"

namespace quendal {
namespace {

// Kept to the end of the process: the catalog is a QObject, which a static destructor would
// destroy after the application object is gone.
std::shared_ptr<VoiceCatalog> &slot()
{
    static auto *catalog = new std::shared_ptr<VoiceCatalog>();
    return *catalog;
}

} // namespace

std::shared_ptr<VoiceCatalog> SystemVoices::catalog()
{
    std::shared_ptr<VoiceCatalog> &current = slot();
    if (!current)
        current = std::make_shared<VoiceCatalog>(std::make_shared<EspeakVoiceBackend>(
            [] { return std::make_shared<QtAudioOutput>(); }));
    return current;
}

void SystemVoices::setCatalog(std::shared_ptr<VoiceCatalog> catalog) { slot() = std::move(catalog); }

} // namespace quendal
