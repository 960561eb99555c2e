#pragma once
// One word's place in the review schedule, as the learning file keeps it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"
#include "core/time/Instant.h"

namespace quendal {

struct ReviewState {
    enum class Stage { learning, mastered };

    // 1 to 6 while in review; below 1 means "not in review" (never due).
    std::int64_t box = 1;
    // From this instant on the word is due; the scheduler sets it to a local midnight.
    Instant due;
    // When the word entered review; never changed afterwards.
    Instant introduced;
    // Both absent until the first answer.
    std::optional<Instant> lastReviewed;
    std::int64_t correct = 0;
    std::int64_t wrong = 0;
    std::optional<bool> lastPronunciationOK;

    // In review and `now` is at or after `due`.
    bool isDue(Instant now) const;
    // Boxes above 3 are mastered; everything else (below 1 included) is learning.
    Stage stage() const;

    // Required: box, due, introduced, correct, wrong.
    static constexpr auto fields()
    {
        return std::tuple{json::field("box", &ReviewState::box),
                          json::field("due", &ReviewState::due),
                          json::field("introduced", &ReviewState::introduced),
                          json::field("lastReviewed", &ReviewState::lastReviewed),
                          json::field("correct", &ReviewState::correct),
                          json::field("wrong", &ReviewState::wrong),
                          json::field("lastPronunciationOK", &ReviewState::lastPronunciationOK)};
    }
    // The fields; a box above the highest is read as the highest.
    static ReviewState decode(const json::Node &n);
    // Absent optionals are left out.
    json::Json toJson() const { return json::encodeFields(*this); }
};

// "learning", "mastered"; only the two exact texts read back.
template <>
inline constexpr EnumNames<ReviewState::Stage, 2> enumNames<ReviewState::Stage>{
    "review stage", {{{ReviewState::Stage::learning, "learning"}, {ReviewState::Stage::mastered, "mastered"}}}};

inline std::string_view rawValue(ReviewState::Stage s) { return enumText(s); }
inline std::optional<ReviewState::Stage> reviewStageFromRaw(std::string_view raw)
{
    return enumFromRaw<ReviewState::Stage>(raw);
}

} // namespace quendal
