#pragma once
// The few system voices the voice settings offer for each learning language: of espeak-ng's
// voices and variants (whispers, robots, cartoon voices among them) only those that sound like
// a plain speaker of the language, with names a learner understands. The one place to change
// what is offered. Pure data; any thread.
#include <span>
#include <string_view>

namespace quendal::OfferedVoices {

struct Entry {
    std::string_view identifier; // espeak-ng voice file, "+" and a variant when one applies
    std::string_view name;       // as the voice list shows it
};

// Every offered voice of every learning language, each language's main voice first.
std::span<const Entry> all();

// The voice of an identifier ("gmw/de" of "gmw/de+f2") and its variant ("f2", empty for none).
std::string_view voiceOf(std::string_view identifier);
std::string_view variantOf(std::string_view identifier);

} // namespace quendal::OfferedVoices
