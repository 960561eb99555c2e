#pragma once
// A number of days as the home screens write it: "1 day", "0 days", "5 days".
#include <QString>

namespace quendal {

QString dayCount(int days);

} // namespace quendal
