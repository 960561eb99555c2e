// Every field of every learner record reaches the file, the hash and the comparison.
#include <gtest/gtest.h>

#include "app/foundation/stores/CustomRoad.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/SavedRecording.h"
#include "app/foundation/stores/SavedWord.h"
#include "app/foundation/stores/WordProgress.h"
#include "support/RecordFieldChecks.h"

using namespace quendal;
using quendal::testing::expectEveryFieldCounts;
using quendal::testing::sample;

// A record type is covered only by having a line here, so a new one must be added by hand.
TEST(StoreRecordFields, EveryFieldChangedAloneChangesTheEncodingAndTheHash)
{
    // The records that carry an id share this one; the others start from their defaults.
    const Uuid id = sample<Uuid>();
    expectEveryFieldCounts(SavedWord{.id = id});
    // SavedWord is checked twice because its details can be absent: the record above leaves them
    // out and this one fills them, so both states serve as the starting point for a change.
    expectEveryFieldCounts(SavedWord{.id = id, .text = "Tisch", .source = "own", .article = Article::der,
                                     .plural = "Tische", .translation = "table", .example = "e",
                                     .exampleTranslation = "t", .translationSource = "s"});
    expectEveryFieldCounts(CustomRoad{.id = id});
    expectEveryFieldCounts(SavedRecording{.id = id});
    expectEveryFieldCounts(SavedRecording::WordSpan{});
    expectEveryFieldCounts(WordAttempt{});
    expectEveryFieldCounts(WordProgress{});
    expectEveryFieldCounts(LearningStore::LessonResult{});
    expectEveryFieldCounts(LearningStore::GrammarProgress{});
}
