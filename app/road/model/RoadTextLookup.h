#pragma once
// The road's English text keys in the interface language, through the application's translations.
#include "core/road/RoadTexts.h"

namespace quendal {

RoadTexts::Lookup applicationRoadTexts();

} // namespace quendal
