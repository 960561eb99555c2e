// The wrapping layout's two passes over tables of children, with the tie-breaks at the right
// edge, the overhanging child and the width-less proposal; and the transcript's chips.
#include <gtest/gtest.h>

#include "core/layout/FlowLayout.h"
#include "core/layout/WordFlow.h"

using namespace quendal;

namespace {

struct FlowCase {
    const char *name;
    std::optional<double> width;
    std::vector<FlowSize> children;
    FlowSize size;                   // measured
    std::vector<FlowPoint> places;   // placed in bounds at (0, 0) as wide as measured
};

const FlowCase kCases[] = {
    {"no children", 300, {}, {300, 0}, {}},
    {"third wraps below the taller chip", 300,
     {{100, 30}, {100, 40}, {100, 30}},
     {300, 76},
     {{0, 0}, {106, 0}, {0, 46}}},
    {"ending exactly at the edge stays", 300, {{147, 30}, {147, 30}}, {300, 30}, {{0, 0}, {153, 0}}},
    {"one past the edge wraps", 300, {{147, 30}, {148, 30}}, {300, 66}, {{0, 0}, {0, 36}}},
    {"wider than the width overhangs in its own row", 300, {{420, 32}}, {300, 32}, {{0, 0}}},
    {"wide child after a narrow one gets its own row", 300,
     {{50, 20}, {420, 32}, {50, 20}},
     {300, 84},
     {{0, 0}, {0, 26}, {0, 64}}},
    {"no width: rows wrap at 320", std::nullopt,
     {{150, 20}, {150, 20}, {150, 20}},
     {320, 46},
     {{0, 0}, {156, 0}, {0, 26}}},
    {"rows are top-aligned", 300, {{100, 10}, {100, 40}}, {300, 40}, {{0, 0}, {106, 0}}},
};

} // namespace

TEST(FlowLayoutTest, MeasuresAndPlacesTheSameRows)
{
    const FlowLayout flow(6);
    for (const FlowCase &c : kCases) {
        SCOPED_TRACE(c.name);
        const FlowSize size = flow.sizeThatFits(c.width, c.children);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(flow.placeSubviews({0, 0, size.width, size.height}, c.children), c.places);
    }
}

TEST(FlowLayoutTest, PlacesFromTheBoundsOrigin)
{
    const FlowLayout flow(6);
    const std::vector<FlowSize> children{{100, 30}, {100, 30}, {100, 30}};
    const std::vector<FlowPoint> expected{{16, 40}, {122, 40}, {16, 76}};
    EXPECT_EQ(flow.placeSubviews({16, 40, 300, 100}, children), expected);
}

TEST(WordFlowTest, ChipsFollowTheWordsAndHighlightBySelectedId)
{
    const std::vector<WordFlow::Word> words{{"a", "Ich"}, {"b", "heiße"}, {"c", "Anna"}};
    struct Case {
        const char *name;
        std::optional<std::string> selected;
        std::vector<bool> highlighted;
    } cases[] = {
        {"none selected", std::nullopt, {false, false, false}},
        {"the second", "b", {false, true, false}},
        {"an id no longer listed", "z", {false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<WordFlow::Chip> chips = WordFlow::chips(words, c.selected);
        ASSERT_EQ(chips.size(), words.size());
        for (std::size_t i = 0; i < chips.size(); ++i) {
            EXPECT_EQ(chips[i].text, words[i].text);
            EXPECT_EQ(chips[i].selected, c.highlighted[i]) << i;
        }
    }
    // A corrected text keeps the highlight: only the id counts.
    EXPECT_TRUE(WordFlow::chips({{"b", "Heiße"}}, std::string("b")).front().selected);
    EXPECT_TRUE(WordFlow::chips({}, std::string("b")).empty());
}

TEST(WordFlowTest, ChipsFlowWithSpacingSix)
{
    const std::vector<FlowSize> chips{{100, 32}, {100, 32}, {100, 32}};
    EXPECT_EQ(FlowLayout(WordFlow::kSpacing).sizeThatFits(300, chips), (FlowSize{300, 70}));
}

// A right-to-left language's words: the first of each row at the right edge, the next to its left,
// rows wrapping as they do left to right; an overhanging child sticks out on the left.
TEST(FlowLayoutTest, RightToLeftRowsStartAtTheRightEdge)
{
    struct Case {
        const char *name;
        FlowRect bounds;
        std::vector<FlowSize> children;
        std::vector<FlowPoint> places;
    };
    const Case cases[] = {
        {"row from the right, third wraps", {0, 0, 300, 76},
         {{100, 30}, {100, 40}, {100, 30}},
         {{200, 0}, {94, 0}, {200, 46}}},
        {"ending exactly at the left edge stays", {0, 0, 300, 30}, {{147, 30}, {147, 30}}, {{153, 0}, {0, 0}}},
        {"offset bounds", {16, 40, 300, 100}, {{100, 30}, {50, 30}}, {{216, 40}, {160, 40}}},
        {"wider than the bounds overhangs on the left", {0, 0, 300, 32}, {{420, 32}}, {{-120, 0}}},
    };
    const FlowLayout flow(6, true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flow.placeSubviews(c.bounds, c.children), c.places);
        // The same rows as left to right, only mirrored.
        EXPECT_EQ(flow.sizeThatFits(c.bounds.width, c.children), FlowLayout(6).sizeThatFits(c.bounds.width, c.children));
    }
}
