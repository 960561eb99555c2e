/*
 * Stores the lower-cased form of each text, so taking one succeeds exactly when the set insertion
 * is new.
 */
#include "core/text/DistinctTexts.h"

#include "core/text/UnicodeText.h"

namespace quendal::text {

DistinctTexts::DistinctTexts(const std::vector<std::string> &taken)
{
    for (const std::string &text : taken)
        m_seen.insert(toLower(text));
}

bool DistinctTexts::take(std::string_view text) { return m_seen.insert(toLower(text)).second; }

} // namespace quendal::text
