/*
 * Builds the forms shown with an article: der and "Tisch" give "der Tisch", while a plural takes
 * "die" whatever the singular's article.
 */
#include "core/vocabulary/VocabEntry.h"

namespace quendal {

std::string VocabEntry::fullWord() const
{
    if (!article)
        return word;
    return std::string(rawValue(*article)) + " " + word;
}

std::optional<std::string> VocabEntry::fullPlural() const
{
    if (!plural)
        return std::nullopt;
    return "die " + *plural;
}

} // namespace quendal
