#pragma once
// The installed voices of the system voice for the whole run: the voice settings list them
// and their sample speaker speaks with them. The voices are the system's, not a learning
// language's or a container's, so one catalog serves every container of the run, reading the
// learner's choice from the run's store. UI thread only.
#include <memory>

namespace quendal {

class AppSettings;
class VoiceCatalog;

class SystemVoices {
public:
    // The catalog in use: the one put in place, else the system's (espeak-ng through the
    // default audio output) over `settings`, made at the first call and again for another store
    // (a later test's). `settings` must outlive what is made over it.
    static std::shared_ptr<VoiceCatalog> catalog(AppSettings &settings);
    // Tests and previews put their own in place; null goes back to the system's.
    static void setCatalog(std::shared_ptr<VoiceCatalog> catalog);
};

} // namespace quendal
