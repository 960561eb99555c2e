#pragma once
// The installed voices of the system voice for the whole process: the voice settings list them
// and their sample speaker speaks with them. The voices are the system's, not a learning
// language's or a container's, so one catalog serves every container. UI thread only.
#include <memory>

namespace quendal {

class VoiceCatalog;

class SystemVoices {
public:
    // The catalog in use: the one put in place, else the system's (espeak-ng through the
    // default audio output), made at the first call.
    static std::shared_ptr<VoiceCatalog> catalog();
    // Tests and previews put their own in place; null goes back to the system's.
    static void setCatalog(std::shared_ptr<VoiceCatalog> catalog);
};

} // namespace quendal
