// The correction view's word marks, and the grammar topic list's sections and progress symbols.
#include <gtest/gtest.h>

#include "app/exercises/CorrectionModel.h"
#include "app/exercises/GrammarListModel.h"
#include "tests/app/exercises/ExerciseRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// The words of one side with their marks: "Hund" plain, "[einen]" marked.
QString marked(RecordListModel &words)
{
    QStringList out;
    for (const QVariantMap &row : words.rows())
        out.append(row.value("changed").toBool() ? "[" + row.value("text").toString() + "]" : row.value("text").toString());
    // No words at all join to an empty string, which is what the wrong row of the case with an
    // empty base expects.
    return out.join(' ');
}

} // namespace

TEST(CorrectionTest, MarksTheWordsOutsideTheCommonOnes)
{
    struct Case {
        const char *base;
        const char *right;
        const char *wrongRow;
        const char *rightRow;
    };
    // Words split at any run of white space, line breaks included, and are compared with their
    // letter case but without the final full stop: "heute" matches "heute.", while "haus" and
    // "Haus" are both marked. An inserted word such as "jetzt" is marked on the right side alone.
    const Case cases[] = {
        {"Ich habe ein Hund.", "Ich habe einen Hund.", "Ich habe [ein] Hund.", "Ich habe [einen] Hund."},
        {"Ich gehe heute", "Ich gehe heute.", "Ich gehe heute", "Ich gehe heute."},
        {"ich sehe das haus", "Ich sehe das Haus", "[ich] sehe das [haus]", "[Ich] sehe das [Haus]"},
        {"Ich   sehe\n das  Haus", "Ich sehe das Haus", "Ich sehe das Haus", "Ich sehe das Haus"},
        {"", "Guten Morgen", "", "[Guten] [Morgen]"},
        {"Ich gehe nach Hause", "Ich gehe jetzt nach Hause", "Ich gehe nach Hause", "Ich gehe [jetzt] nach Hause"},
    };
    // A fresh model for each case keeps the words of the previous sentence pair out of the next
    // one.
    for (const Case &c : cases) {
        CorrectionModel correction;
        correction.setBase(c.base);
        correction.setRight(c.right);
        EXPECT_EQ(marked(*correction.wrongWords()), c.wrongRow) << c.base;
        EXPECT_EQ(marked(*correction.rightWords()), c.rightRow) << c.right;
    }
}

TEST(GrammarListTest, ASectionPerLevelAndTheProgressOfEachTopic)
{
    ExerciseRig rig;
    GrammarListModel list;
    list.open(rig.content.get(), rig.learning.get());
    const QList<QVariantMap> &rows = list.topics()->rows();
    ASSERT_FALSE(rows.isEmpty());
    // Collects a level just where it changes from the row before, so rows A1, A1, A2 give A1, A2.
    // A level that came back later would be collected a second time.
    QStringList levels;
    for (const QVariantMap &row : rows)
        if (levels.isEmpty() || levels.last() != row.value("level").toString())
            levels.append(row.value("level").toString());
    QStringList sorted = levels;
    sorted.sort();
    EXPECT_EQ(levels, sorted) << "one run per level, A1 first";
    // removeDuplicates() returns how many entries it removed, so 0 means that no level has two
    // separate runs. It changes the list, which is why the comparison with the sorted copy comes
    // first.
    EXPECT_EQ(levels.removeDuplicates(), 0);
    EXPECT_EQ(rows[0].value("symbol"), "circle");
    EXPECT_EQ(rows[0].value("tone"), "inkTertiary");
    EXPECT_EQ(rows[0].value("counter"), "") << "no counter before the first round";

    struct Case {
        int rounds;
        int clean;
        const char *symbol;
        const char *counter;
    };
    // The clean rounds decide both the symbol and the counter: five rounds with two clean ones
    // still show the half circle and "2/3". Three clean ones earn the seal, and the counter is not
    // capped, so four read "4/3".
    for (const Case c : {Case{1, 0, "circle.lefthalf.filled", "0/3"}, Case{5, 2, "circle.lefthalf.filled", "2/3"},
                         Case{3, 3, "checkmark.seal.fill", "3/3"}, Case{4, 4, "checkmark.seal.fill", "4/3"}}) {
        LearningStore::Grammar grammar;
        grammar[rows[0].value("id").toString().toStdString()] = {c.rounds, c.clean, {}, std::nullopt};
        // The list is not opened again after the store changes, so the row read next must already
        // show the new progress.
        rig.learning->setGrammar(grammar);
        const QVariantMap row = list.topics()->get(0);
        EXPECT_EQ(row.value("symbol"), c.symbol) << c.rounds << "/" << c.clean;
        EXPECT_EQ(row.value("counter"), c.counter);
    }
}
