#pragma once
// An assessment as JSON: per word its verdict and per sound its class, verdict, goodness,
// competitor and times.
#include <nlohmann/json.hpp>

#include "app/speech/PronunciationAssessor.h"

namespace quendal::tools {

nlohmann::ordered_json assessmentJson(const PronunciationAssessor::Assessment &assessment);

} // namespace quendal::tools
