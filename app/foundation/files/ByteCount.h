#pragma once
// Byte counts as the learner reads file sizes: decimal units, e.g. "512 bytes", "834 KB",
// "12.3 MB", "1.5 GB".
#include <QString>

namespace quendal {

// KB without a fraction, MB with one digit, GB and larger with up to two (trailing zeros
// dropped); "1 byte", "0 bytes". Negative counts are written as 0 bytes.
QString formatFileBytes(qint64 bytes);

} // namespace quendal
