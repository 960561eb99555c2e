/*
 * Checks formatFileBytes against a table of sizes, with units that step by 1000 and not by 1024.
 */
#include <gtest/gtest.h>

#include "app/foundation/files/ByteCount.h"

using namespace quendal;

TEST(ByteCount, FileStyleDecimalUnits)
{
    // KB shows no decimals, MB up to one and GB up to two, without trailing zeros. Rounding can
    // change the unit: 999,960,000 would be 1000.0 MB and becomes 1 GB.
    const std::vector<std::pair<qint64, QString>> cases = {
        {-5, "0 bytes"},
        {0, "0 bytes"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {834'400, "834 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"}, // rounds up into the next unit
        {1'000'000, "1 MB"},
        {12'345'678, "12.3 MB"},
        {100'000'000, "100 MB"},
        {999'960'000, "1 GB"},
        {1'200'000'000, "1.2 GB"},
        {1'500'000'000, "1.5 GB"},
        {1'234'567'890, "1.23 GB"},
        {2'000'000'000'000, "2 TB"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(formatFileBytes(bytes), text) << bytes;
}
