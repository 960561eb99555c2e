/*
 * Holds a fixed table of voice identifiers with display names, and splits an identifier at its
 * first "+" into voice and variant.
 */
#include "app/audio/voice/OfferedVoices.h"

#include <array>

namespace quendal::OfferedVoices {
namespace {

constexpr std::array kVoices{
    // German
    Entry{"gmw/de", "German (male)"},
    Entry{"gmw/de+m3", "German (male 2)"},
    Entry{"gmw/de+f2", "German (female)"},
    Entry{"gmw/de+f4", "German (female 2)"},
    // English: American first, the main locale of the course, then British
    Entry{"gmw/en-US", "English, American (male)"},
    Entry{"gmw/en-US+f2", "English, American (female)"},
    Entry{"gmw/en", "English, British (male)"},
    Entry{"gmw/en+f2", "English, British (female)"},
    // Persian, in its own script
    Entry{"ira/fa", "Persian (male)"},
    Entry{"ira/fa+f2", "Persian (female)"},
};

} // namespace

std::span<const Entry> all() { return kVoices; }

// Without a "+", find() gives npos and substr() then keeps the whole identifier.
std::string_view voiceOf(std::string_view identifier) { return identifier.substr(0, identifier.find('+')); }

std::string_view variantOf(std::string_view identifier)
{
    // npos has to be caught: npos + 1 wraps to 0, which would return the whole identifier as its
    // own variant.
    const std::size_t plus = identifier.find('+');
    return plus == std::string_view::npos ? std::string_view{} : identifier.substr(plus + 1);
}

} // namespace quendal::OfferedVoices
