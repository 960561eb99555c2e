/*
 * Works out what the device can offer from three readiness flags, and filters manifest entries by
 * language and level.
 */
#include "core/features/PackageContents.h"

namespace quendal::PackageContents {

const LearnCapabilities &packageCapabilities()
{
    static const LearnCapabilities set{LearnCapability::content, LearnCapability::voices,
                                       LearnCapability::pronunciationCheck};
    return set;
}

LearnCapabilities capabilities(bool bundledContent, bool packageReady, bool speechReady)
{
    LearnCapabilities out;
    if (bundledContent)
        out.insert(LearnCapability::content);
    // Inserting into a set merges, so content that is both built in and packaged appears once.
    if (packageReady)
        out.insert(packageCapabilities().begin(), packageCapabilities().end());
    if (speechReady)
        out.insert(LearnCapability::speechRecognition);
    return out;
}

bool isWanted(const std::optional<std::string> &learn, const std::optional<std::string> &level,
              std::optional<bool> optional, std::string_view learnLanguage, const std::set<std::string> &levels)
{
    if (optional.value_or(false))
        return false;
    // A view suffices: it points at the caller's string or a literal.
    const std::string_view language = learn ? std::string_view(*learn) : std::string_view("de");
    if (language != "all" && language != learnLanguage)
        return false;
    // An entry without a level passes even when `levels` is empty.
    return !level || levels.contains(*level);
}

} // namespace quendal::PackageContents
