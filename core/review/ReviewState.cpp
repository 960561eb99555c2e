#include "core/review/ReviewState.h"
#include "core/json/RawValue.h"

#include <algorithm>
#include <functional>

#include "core/review/ReviewScheduler.h"

namespace quendal {

bool ReviewState::isDue(Instant now) const { return box >= 1 && now >= due; }

ReviewState::Stage ReviewState::stage() const { return box > 3 ? Stage::mastered : Stage::learning; }

ReviewState ReviewState::decode(const json::Node &n)
{
    ReviewState s;
    // A box above the table's top (a hand-edited file, or one from a version with more boxes)
    // behaves exactly like the top box in every rule, so it is read as that box rather than
    // failing the whole learning file over one number. Boxes below 1 are meaningful ("not in
    // review") and kept as they are.
    s.box = std::min(n.required<std::int64_t>("box"), ReviewScheduler::highestBox);
    s.due = n.required<Instant>("due");
    s.introduced = n.required<Instant>("introduced");
    s.lastReviewed = n.optional<Instant>("lastReviewed");
    s.correct = n.required<std::int64_t>("correct");
    s.wrong = n.required<std::int64_t>("wrong");
    s.lastPronunciationOK = n.optional<bool>("lastPronunciationOK");
    return s;
}

json::Json ReviewState::toJson() const
{
    json::Json obj = json::Json::object();
    json::put(obj, "box", box);
    json::put(obj, "due", due);
    json::put(obj, "introduced", introduced);
    json::putOptional(obj, "lastReviewed", lastReviewed);
    json::put(obj, "correct", correct);
    json::put(obj, "wrong", wrong);
    json::putOptional(obj, "lastPronunciationOK", lastPronunciationOK);
    return obj;
}

std::string_view rawValue(ReviewState::Stage s)
{
    return s == ReviewState::Stage::mastered ? "mastered" : "learning";
}

std::optional<ReviewState::Stage> reviewStageFromRaw(std::string_view raw)
{
    return caseFromRaw(std::array{ReviewState::Stage::learning, ReviewState::Stage::mastered}, raw);
}

} // namespace quendal

std::size_t std::hash<quendal::ReviewState>::operator()(const quendal::ReviewState &s) const noexcept
{
    std::size_t h = 0;
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    auto optionalHash = [](const auto &opt, auto hashValue) -> std::size_t { return opt ? hashValue(*opt) + 1 : 0; };
    const auto instantHash = [](quendal::Instant t) { return std::hash<double>{}(t.referenceSeconds()); };
    mix(std::hash<std::int64_t>{}(s.box));
    mix(instantHash(s.due));
    mix(instantHash(s.introduced));
    mix(optionalHash(s.lastReviewed, instantHash));
    mix(std::hash<std::int64_t>{}(s.correct));
    mix(std::hash<std::int64_t>{}(s.wrong));
    mix(optionalHash(s.lastPronunciationOK, std::hash<bool>{}));
    return h;
}
