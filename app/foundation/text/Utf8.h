#pragma once
// The core's text (UTF-8 in std strings) as Qt text.
#include <string_view>

#include <QString>

namespace quendal {

inline QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace quendal
