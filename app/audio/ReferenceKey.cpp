/*
 * Builds the key by lowering and trimming the whole word, then keeping or dropping each cluster as
 * a unit. A word without letters gives an empty key.
 */
#include "app/audio/ReferenceKey.h"

#include <unicode/uchar.h>

#include "core/text/UnicodeText.h"

namespace quendal {

std::string normalizedReferenceKey(std::string_view word)
{
    const std::string lowered = text::toLower(word);
    std::string key;
    for (const std::string &cluster : text::graphemes(text::trimmed(lowered))) {
        const std::u32string scalars = text::toCodePoints(cluster);
        if (!scalars.empty() && u_hasBinaryProperty(static_cast<UChar32>(scalars.front()), UCHAR_ALPHABETIC))
            key += cluster;
    }
    return key;
}

} // namespace quendal
