// Every field of the reference voices' records reaches the decoder, the hash and the comparison.
#include <gtest/gtest.h>

#include "app/audio/ReferenceRecords.h"
#include "support/RecordFieldChecks.h"

using namespace quendal;
using quendal::testing::expectEveryFieldCounts;

TEST(ReferenceRecordFields, EveryFieldChangedAloneChangesTheEncodingAndTheHash)
{
    expectEveryFieldCounts(ReferencePhoneSpan{"a", 0.1, 0.2});
    expectEveryFieldCounts(ReferenceClip{});
    expectEveryFieldCounts(ReferenceClip{.word = "haus", .offset = 8, .bytes = 640, .author = "A", .license = "CC0",
                                         .url = "u", .phones = std::vector<ReferencePhoneSpan>{{"h", 0, 0.1}}, .stress = 1});
    expectEveryFieldCounts(ReferenceVoice{"haus", 0, 100, "A", "CC0", "u"});
}
