/*
 * Hands out hyphenated syllables once a hyphenator has been set, and signals when its answers may
 * have changed.
 */
#include "app/speech/views/SyllableSource.h"

#include "core/visuals/Hyphenation.h"

namespace quendal {

void HyphenationSyllables::setHyphenator(std::shared_ptr<const Hyphenator> hyphenator)
{
    // The first call counts as a change even with a null hyphenator, since it takes the source
    // from not ready to ready.
    const bool changed = !m_ready || hyphenator != m_hyphenator;
    m_hyphenator = std::move(hyphenator);
    m_ready = true;
    // Emitted after both members are set, because a listener such as SoundRowModel asks for
    // syllables at once.
    if (changed)
        emit readyChanged();
}

std::optional<std::vector<std::string>> HyphenationSyllables::syllables(std::string_view word) const
{
    if (!m_ready)
        return std::nullopt;
    return Hyphenation::syllables(word, m_hyphenator.get());
}

} // namespace quendal
