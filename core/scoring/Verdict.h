#pragma once
// The judgement of one expected sound, and its stored text.
#include <optional>
#include <string_view>

#include "core/json/RecordFields.h"

namespace quendal::PhonemeScoring {

enum class Verdict { fine, uncertain, flagged };

} // namespace quendal::PhonemeScoring

namespace quendal {

// "fine", "uncertain", "flagged": the form stores and views keep; only those three exact texts
// read back.
template <>
inline constexpr EnumNames<PhonemeScoring::Verdict, 3> enumNames<PhonemeScoring::Verdict>{
    "verdict",
    {{{PhonemeScoring::Verdict::fine, "fine"},
      {PhonemeScoring::Verdict::uncertain, "uncertain"},
      {PhonemeScoring::Verdict::flagged, "flagged"}}}};

namespace PhonemeScoring {

inline std::string_view rawValue(Verdict v) { return enumText(v); }
inline std::optional<Verdict> verdictFromRaw(std::string_view raw) { return enumFromRaw<Verdict>(raw); }

} // namespace PhonemeScoring
} // namespace quendal
