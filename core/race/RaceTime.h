#pragma once
// The race time format: seconds rounded to tenths as "m:ss.t" (7.46 gives "0:07.5", 61 gives
// "1:01.0"); negative or non-finite times read as 0.
#include <string>

namespace quendal {

std::string raceTime(double seconds);

} // namespace quendal
