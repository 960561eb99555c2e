#include "core/review/ReviewState.h"

#include <algorithm>

#include "core/review/ReviewScheduler.h"

namespace quendal {

bool ReviewState::isDue(Instant now) const { return box >= 1 && now >= due; }

ReviewState::Stage ReviewState::stage() const { return box > 3 ? Stage::mastered : Stage::learning; }

ReviewState ReviewState::decode(const json::Node &n)
{
    ReviewState s = json::decodeFields<ReviewState>(n);
    // A box above the table's top (a hand-edited file, or one from a version with more boxes)
    // behaves exactly like the top box in every rule, so it is read as that box rather than
    // failing the whole learning file over one number. Boxes below 1 are meaningful ("not in
    // review") and kept as they are.
    s.box = std::min(s.box, ReviewScheduler::highestBox);
    return s;
}

} // namespace quendal
