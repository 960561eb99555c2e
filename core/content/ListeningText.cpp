/*
 * Checks a question's answer index against its options and joins sentence texts into a transcript.
 */
#include "core/content/ListeningText.h"

namespace quendal {

std::optional<std::size_t> ListeningText::Question::rightChoice() const
{
    // With 4 options, answers 0 to 3 pass, while -1 and 4 give none.
    if (answer < 0 || static_cast<std::uint64_t>(answer) >= options.size())
        return std::nullopt;
    return static_cast<std::size_t>(answer);
}

std::string ListeningText::transcript() const
{
    std::string out;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += sentences[i].text;
    }
    return out;
}

} // namespace quendal
