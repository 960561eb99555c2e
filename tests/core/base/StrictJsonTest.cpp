/*
 * Checks how JSON text becomes typed values and how those are written back. Inner and Outer are
 * small hand-written records that read their fields through Node, which tracks the key path used
 * in error messages. Size and depth limits apply before parsing, type and range checks while
 * decoding, and non-finite numbers are refused on encoding. Faults in the input surface as
 * DecodeError, faults in values to be written as EncodeError.
 */
#include <gtest/gtest.h>

#include "core/json/StrictJson.h"
#include "core/text/Uuid.h"

using namespace quendal;
using json::DecodeError;
using json::Node;

namespace {

struct Inner {
    int count = 0;
    std::optional<std::string> note;
    // Braced initialisers are evaluated from left to right, so count is read before note and a
    // fault in count is the one reported.
    static Inner decode(const Node &n) { return {n.required<int>("count"), n.optional<std::string>("note")}; }
    json::Json toJson() const
    {
        json::Json j = json::Json::object();
        json::put(j, "count", count);
        // An absent note adds no key at all, where writing null would change the encoded text.
        json::putOptional(j, "note", note);
        return j;
    }
};

struct Outer {
    std::string name;
    std::vector<Inner> items;
    // The name is read before the items, so a document with both wrong reports the name. Each
    // array element is decoded through Inner, which adds its index to the path, as in
    // items[1].count.
    static Outer decode(const Node &n) { return {n.required<std::string>("name"), n.required<std::vector<Inner>>("items")}; }
};

// Returns the error text including the file name, or "no error" when the document decodes.
std::string errorOf(const char *text)
{
    try {
        json::decodeDocument<Outer>(text, "units-A1.json");
    } catch (const DecodeError &e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(StrictJson, DecodesAndIgnoresUnknownKeys)
{
    auto o = json::decodeDocument<Outer>(R"({"name":"x","extra":[1,2],"items":[{"count":2,"note":null},{"count":3.0,"note":"n"}]})", "f");
    ASSERT_EQ(o.items.size(), 2u);
    EXPECT_EQ(o.items[0].count, 2);
    EXPECT_FALSE(o.items[0].note.has_value()); // null optional reads as absent
    EXPECT_EQ(o.items[1].count, 3);            // 3.0 is a whole number
    EXPECT_EQ(o.items[1].note, "n");
}

TEST(StrictJson, ErrorsNameFileAndKeyPath)
{
    struct Case { const char *text, *message; };
    // Messages give the file, the key path and then the problem, with (root) standing for an empty
    // path. The integer 3000000000 is whole but above the int maximum of 2147483647. The cut-off
    // document has 13 bytes, so its fault lies at byte 14, just past the end, while 1e400 is
    // reported at its last character, byte 35.
    const Case cases[] = {
        {R"({"items":[]})", "units-A1.json: name: missing required key"},
        {R"({"name":"x","items":[{"count":1},{"note":"n"}]})", "units-A1.json: items[1].count: missing required key"},
        {R"({"name":"x","items":[{"count":2.5}]})", "units-A1.json: items[0].count: expected an integer, found the fractional number 2.5"},
        {R"({"name":"x","items":[{"count":"2"}]})", "units-A1.json: items[0].count: expected an integer, found string"},
        {R"({"name":null,"items":[]})", "units-A1.json: name: expected a string, found null"},
        {R"({"name":"x","items":{}})", "units-A1.json: items: expected an array"},
        {R"({"name":"x","items":[{"count":3000000000}]})", "units-A1.json: items[0].count: integer 3000000000 out of range"},
        {R"({"name":"x", )", "units-A1.json: (root): invalid JSON at byte 14"},
        {R"([1])", "units-A1.json: (root): expected an object, found array"},
        {R"({"name":"x","items":[{"count":1e400}]})",
         "units-A1.json: (root): number too large at byte 35"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorOf(c.text), c.message) << c.text;
}

// Sizes and depths no real document reaches are refused before parsing; up to the limits,
// and with brackets inside strings, documents still parse.
TEST(StrictJson, RefusesDocumentsTooLargeOrTooDeep)
{
    // Depth 2 with square brackets gives [[0]]; another inner text can replace the 0.
    const auto nested = [](int depth, char open, char close, const std::string &inner = "0") {
        return std::string(static_cast<std::size_t>(depth), open) + inner + std::string(static_cast<std::size_t>(depth), close);
    };
    const auto errorOfParse = [](const std::string &text) -> std::string {
        try {
            json::parse(text);
        } catch (const DecodeError &e) {
            return e.what();
        }
        return "no error";
    };
    const std::string tooDeep = "(root): nested deeper than 64 levels";
    EXPECT_EQ(errorOfParse(nested(json::maxDepth, '[', ']')), "no error");
    EXPECT_EQ(errorOfParse(nested(json::maxDepth + 1, '[', ']')), tooDeep);
    // About 10 million bytes stay below the size limit, so it is the depth check that answers
    // here.
    EXPECT_EQ(errorOfParse("[" + nested(5'000'000, '[', ']')), tooDeep) << "refused without building the tree";
    std::string objects;
    // The loop includes maxDepth itself and so opens one object more than allowed, matched by
    // maxDepth + 1 closing braces below. Objects count towards the depth just as arrays do.
    for (int i = 0; i <= json::maxDepth; ++i)
        objects += R"({"a":)";
    EXPECT_EQ(errorOfParse(objects + "0" + std::string(json::maxDepth + 1, '}')), tooDeep);
    // Brackets in strings, escaped quotes included, do not nest.
    EXPECT_EQ(errorOfParse(nested(json::maxDepth, '[', ']', R"("[[[\"{{{{)" + std::string(100, '[') + R"(")")), "no error");

    // The limit itself is still accepted; only one byte more is refused.
    EXPECT_NO_THROW(json::checkSize(json::maxDocumentBytes));
    try {
        json::checkSize(json::maxDocumentBytes + 1);
        ADD_FAILURE() << "a document above the limit passed";
    } catch (const DecodeError &e) {
        // The path is empty because the fault concerns the whole document; the full message shows
        // it as (root).
        EXPECT_EQ(e.path(), "");
        EXPECT_EQ(e.problem(), "document of 33554433 bytes, more than 33554432");
    }
    // Spaces alone are not valid JSON either, so getting the size message shows that the size is
    // checked before the syntax.
    const std::string huge(json::maxDocumentBytes + 1, ' ');
    EXPECT_EQ(errorOfParse(huge), "(root): document of 33554433 bytes, more than 33554432");
    // Decoding a document applies the same depth check as a plain parse and only puts the file
    // name in front.
    EXPECT_EQ(errorOf(nested(json::maxDepth + 1, '[', ']').c_str()), "units-A1.json: " + tooDeep);
}

TEST(StrictJson, EncodingLeavesAbsentOptionalsOutAndRefusesNonFinite)
{
    EXPECT_EQ((Inner{4, std::nullopt}).toJson().dump(), R"({"count":4})");
    EXPECT_EQ((Inner{4, "n"}).toJson().dump(), R"({"count":4,"note":"n"})");
    json::Json j = json::Json::object();
    EXPECT_THROW(json::put(j, "score", std::nan("")), json::EncodeError);
    // One infinite element is enough to refuse the whole list, and the check on j below shows that
    // neither failed call leaves a key behind.
    EXPECT_THROW(json::put(j, "score", std::vector<double>{1.0, INFINITY}), json::EncodeError);
    EXPECT_TRUE(j.empty());
}

// Found by fuzz_strict_json: 6.4e38 read as a float was infinity, which no file can hold.
TEST(StrictJson, FloatsBeyondTheirRangeAreRefused)
{
    using Floats = std::map<std::string, float>;
    // The largest float is about 3.4e38, so 6.4e38 fits a double but not the float asked for. The
    // tiny value beside it would be accepted on its own, as the list below shows.
    EXPECT_THROW(json::decodeDocument<Floats>(R"({"f":6.4e38,"g":1e-46})", "f.json"), DecodeError);
    EXPECT_THROW(json::decodeDocument<float>("-3.5e38", "f.json"), DecodeError);
    // Too small a number is read as zero.
    const auto kept = json::decodeDocument<std::vector<float>>("[3.4e38, -1e-46, 0.5]", "f.json");
    // The texts are compared because -0.0 and 0.0 are equal as numbers; this way the sign kept
    // from -1e-46 counts too.
    EXPECT_EQ(json::encode(kept).dump(), json::encode(std::vector<float>{3.4e38f, -0.0f, 0.5f}).dump());
}

TEST(StrictJson, DatesAndIdentifiers)
{
    // 2001-01-01 00:00:00 UTC is the zero of learner-file dates.
    EXPECT_DOUBLE_EQ(Instant::fromUnixSeconds(978307200.0).referenceSeconds(), 0.0);
    // 978307260.5 - 978307200 = 60.5, so dates are written as seconds from the reference date,
    // fractions included.
    EXPECT_EQ(json::encode(Instant::fromUnixSeconds(978307260.5)).dump(), "60.5");
    EXPECT_EQ(json::parse("60.5").get<double>(), 60.5);

    auto id = Uuid::parse("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
    ASSERT_TRUE(id);
    // Lower-case input is accepted, but the text is given in upper case, so an identifier may be
    // written differently from how it was read.
    EXPECT_EQ(id->text(), "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    EXPECT_EQ(json::encode(*id).dump(), "\"6BA7B810-9DAD-11D1-80B4-00C04FD430C8\"");
    // One digit is missing from the last group, and parse answers with an empty result instead of
    // throwing.
    EXPECT_FALSE(Uuid::parse("6ba7b810-9dad-11d1-80b4-00c04fd430c"));
    EXPECT_FALSE(Uuid::parse("../../etc/passwd-aaaaaaaaaaaaaaaaaaaaaaa"));
    json::Json bad = "not-a-uuid";
    // Read through a Node, the same kind of bad text raises DecodeError, so it is reported like
    // other faults in a document.
    EXPECT_THROW(Node(bad, "id").as<Uuid>(), DecodeError);
}
