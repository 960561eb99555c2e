/*
 * Answers which capabilities an area needs and which of them are still missing. Areas with equal
 * needs share one constant set, built on first use and handed out by reference, so callers may
 * keep the reference.
 */
#include "core/features/FeatureArea.h"

#include <algorithm>
#include <iterator>

namespace quendal {
namespace {

using C = LearnCapability;

const LearnCapabilities &contentOnly()
{
    static const LearnCapabilities set{C::content};
    return set;
}
const LearnCapabilities &contentAndVoices()
{
    static const LearnCapabilities set{C::content, C::voices};
    return set;
}
const LearnCapabilities &fullPackage()
{
    static const LearnCapabilities set{C::content, C::voices, C::pronunciationCheck};
    return set;
}
const LearnCapabilities &checkOnly()
{
    static const LearnCapabilities set{C::pronunciationCheck};
    return set;
}
const LearnCapabilities &recognitionOnly()
{
    static const LearnCapabilities set{C::speechRecognition};
    return set;
}

} // namespace

const LearnCapabilities &requirements(FeatureArea area)
{
    // Without a default label, compilers can warn when a new area is not listed here.
    switch (area) {
    case FeatureArea::lesson:
    case FeatureArea::unit:
    case FeatureArea::review:
    case FeatureArea::road:
    case FeatureArea::race: return fullPackage();
    case FeatureArea::grammar:
    case FeatureArea::dialog:
    case FeatureArea::listening:
    case FeatureArea::reading:
    case FeatureArea::games: return contentAndVoices();
    case FeatureArea::placement:
    case FeatureArea::words: return contentOnly();
    case FeatureArea::speak: return checkOnly();
    case FeatureArea::freeSpeech:
    case FeatureArea::spelling: return recognitionOnly();
    }
    // Reached for a value outside the enumeration, which then needs the full package.
    return fullPackage();
}

LearnCapabilities missingCapabilities(FeatureArea area, const LearnCapabilities &available)
{
    const auto &needed = requirements(area);
    LearnCapabilities out;
    // The algorithm needs both ranges sorted alike, which std::set provides. A lesson with just
    // content available still lacks voices and pronunciationCheck.
    std::set_difference(needed.begin(), needed.end(), available.begin(), available.end(),
                        std::inserter(out, out.end()));
    return out;
}

} // namespace quendal
