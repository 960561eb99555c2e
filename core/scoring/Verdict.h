#pragma once
// The judgement of one expected sound, and its stored text.
#include <optional>
#include <string_view>

namespace quendal::PhonemeScoring {

enum class Verdict { fine, uncertain, flagged };

// "fine", "uncertain", "flagged": the form stores and views keep.
std::string_view rawValue(Verdict v);
// Only those three exact texts; anything else is no verdict.
std::optional<Verdict> verdictFromRaw(std::string_view raw);

} // namespace quendal::PhonemeScoring
