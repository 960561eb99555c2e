// Every field of every course content record reaches the file, the hash and the comparison.
#include <gtest/gtest.h>

#include "core/content/Dialog.h"
#include "core/content/GrammarCard.h"
#include "core/content/GrammarTopic.h"
#include "core/content/LevelUnits.h"
#include "core/content/ListeningText.h"
#include "core/content/ReadingText.h"
#include "support/RecordFieldChecks.h"

using namespace quendal;

// Empty because the suite needs nothing but the record type, which reaches the test as TypeParam.
template <class R> class ContentRecordFields : public ::testing::Test {};

using ContentRecords = ::testing::Types<GrammarIndexEntry, RuleCard::Example, RuleCard, GrammarTopic, GrammarCard,
                                        Dialog::Person, Dialog::Line, Dialog, LearningUnit::Block, LearningUnit,
                                        LevelUnits, ListeningText::Sentence, ListeningText::Question, ListeningText,
                                        ReadingText::Gloss, ReadingText>;
// Runs the test below once per listed type. A new content record is covered only after it is added
// to the list.
TYPED_TEST_SUITE(ContentRecordFields, ContentRecords);

TYPED_TEST(ContentRecordFields, EveryFieldChangedAloneChangesTheEncodingAndTheHash)
{
    // The check starts from a value-initialized record, so a listed type must be constructible
    // from empty braces.
    quendal::testing::expectEveryFieldCounts(TypeParam{});
}
