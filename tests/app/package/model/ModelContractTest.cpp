/*
 * Runs a table of output shapes, with the number of audio samples behind them, against a
 * vocabulary of six classes, and expects either no exception or one exact error text for a shape.
 */
#include <gtest/gtest.h>

#include "app/package/model/ModelContract.h"

using namespace quendal;

TEST(ModelContract, AcceptsOnlyOneBatchOfTwentyMillisecondFramesOverTheVocabulary)
{
    struct Case {
        std::vector<std::int64_t> shape;
        std::int64_t samples;
        const char *error; // nullptr: accepted
    };
    // A frame of 20 ms is 320 samples at 16 kHz, so 16000 samples make 50 frames: 48 and 52 pass,
    // 47 does not. 48000 samples make 150, and 149 passes.
    const Case cases[] = {
        {{1, 50, 6}, 16000, nullptr},
        {{1, 48, 6}, 16000, nullptr}, // a convolution front end loses a frame or two
        {{1, 52, 6}, 16000, nullptr},
        {{1, 149, 6}, 48000, nullptr},
        {{1, 0, 6}, 0, nullptr},
        {{50, 6}, 16000, "output [50, 6] is not of rank 3 [1, T, C]"},
        {{1, 1, 50, 6}, 16000, "output [1, 1, 50, 6] is not of rank 3 [1, T, C]"},
        {{2, 50, 6}, 16000, "output [2, 50, 6] has a batch other than 1"},
        {{1, 47, 6}, 16000, "output [1, 47, 6] has 47 frames for 16000 samples, expected about 50"},
        {{1, 100, 6}, 16000, "output [1, 100, 6] has 100 frames for 16000 samples, expected about 50"},
        {{1, 50, 7}, 16000, "output [1, 50, 7] has 7 classes, the vocabulary 6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ModelContract::describeShape(c.shape));
        if (!c.error) {
            EXPECT_NO_THROW(ModelContract::check(c.shape, c.samples, 6));
            continue;
        }
        try {
            ModelContract::check(c.shape, c.samples, 6);
            // Reached when check returned without throwing; without this line a wrongly accepted
            // shape would pass the test.
            ADD_FAILURE() << "accepted";
        } catch (const PhonemeModelError &e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}
