#pragma once
// The phone class heard in every ribbon frame, from the phoneme model's output: the class sums
// and the blank probability of each model frame through the core's frame classes. A class map
// that does not fit the output (its blank beyond a row, a member class beyond its names) would
// index past the tables: such a pair gives no classes at all instead.
#include <optional>
#include <string>
#include <vector>

#include "core/scoring/ClassMap.h"
#include "core/scoring/PhonemeScoring.h"

namespace quendal::RibbonColours {

using Classes = std::vector<std::optional<std::string>>;

// The class map's blank and member classes are valid columns and names for every row.
bool fits(const PhonemeScoring::Logits &logProbs, const PhonemeScoring::ClassMap &classMap);

// One entry per thickness value (a class only where the frame is thicker than the ribbon's
// threshold); none when the class map does not fit the output.
std::optional<Classes> frameClasses(const PhonemeScoring::Logits &logProbs, const PhonemeScoring::ClassMap &classMap,
                                    const std::vector<double> &thickness);

} // namespace quendal::RibbonColours
