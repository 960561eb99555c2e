#pragma once
// A new random identifier for a learner record (an own word, a road).
#include "core/text/Uuid.h"

namespace quendal {

Uuid freshId();

} // namespace quendal
