/*
 * Exercises records that describe themselves through a static fields() list of key and member
 * pairs. From that one list come decoding, the plain encoding, the ordered encoding and the check
 * that no member was left out. Part, nested in Machine, shows that the same rules hold below the
 * top level, and Colour does the same for enumerations with a name table.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json/OrderedFields.h"
#include "core/json/RecordFields.h"
#include "support/RecordFieldChecks.h"

namespace quendal {
namespace {

// The text of deepBlue is "deep-blue", which differs from its identifier, so the tests can tell
// that the table supplies the name.
enum class Colour { red, deepBlue };

} // namespace

template <>
inline constexpr EnumNames<Colour, 2> enumNames<Colour>{"colour", {{{Colour::red, "red"}, {Colour::deepBlue, "deep-blue"}}}};

namespace {

// Found by argument-dependent lookup in this namespace too.
using quendal::operator==;

// Has one required and one optional member, so a missing name is an error while a missing weight
// is not.
struct Part {
    std::string name;
    std::optional<double> weight;
    static constexpr auto fields() { return std::tuple{json::field("name", &Part::name), json::field("weight", &Part::weight)}; }
};

// Mixes the kinds of member a record may hold: number, enumeration, list of records, optional
// list, map, date and flag. A member added here must also go into fields(), or the static_assert
// in the first test stops the build.
struct Machine {
    std::int64_t id = 0;
    Colour colour = Colour::red;
    std::vector<Part> parts;
    std::optional<std::vector<std::string>> tags;
    std::map<std::string, bool> flags;
    Instant built;
    bool working = false;
    // The order of this list matters: it decides which fault is reported first and the key order
    // of the ordered encoding.
    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &Machine::id),       json::field("colour", &Machine::colour),
                          json::field("parts", &Machine::parts), json::field("tags", &Machine::tags),
                          json::field("flags", &Machine::flags), json::field("built", &Machine::built),
                          json::field("working", &Machine::working)};
    }
};

// Lists one member too few: no field list may do that.
struct Forgetful {
    std::string kept;
    std::string forgotten;
    static constexpr auto fields() { return std::tuple{json::field("kept", &Forgetful::kept)}; }
};

// Returns the full message of the decoding error. Text that decodes gives "no error", so a case
// that wrongly passes shows up as a mismatch.
std::string machineErrorOf(const char *text)
{
    try {
        json::decodeDocument<Machine>(text, "machine.json");
    } catch (const json::DecodeError &e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(RecordFields, AFieldListMustNameEveryMember)
{
    static_assert(json::listsEveryMember<Machine>);
    static_assert(json::listsEveryMember<Part>);
    // The negative case proves that the check can fail; without it, a check that accepted
    // everything would pass too.
    static_assert(!json::listsEveryMember<Forgetful>);
    testing::expectEveryFieldCounts(Machine{});
    testing::expectEveryFieldCounts(Machine{.id = 7, .colour = Colour::deepBlue, .parts = {{"gear", 2.5}}, .tags = std::vector<std::string>{"a"},
                                            .flags = {{"oiled", true}}, .built = Instant::fromReferenceSeconds(9),
                                            .working = true});
}

TEST(RecordFields, DecodesInListOrderAndEncodesOnlyPresentOptionals)
{
    // Covers three lenient readings at once: a null weight and a missing tags both read as absent,
    // and a key outside the list is ignored.
    const auto machine = json::decodeDocument<Machine>(
        R"({"id": 3, "colour": "deep-blue", "parts": [{"name": "gear", "weight": null}], "flags": {}, "built": 1.5,
            "working": false, "unknown": 1})",
        "machine.json");
    EXPECT_EQ(machine.colour, Colour::deepBlue);
    ASSERT_EQ(machine.parts.size(), 1u);
    EXPECT_FALSE(machine.parts[0].weight.has_value());
    EXPECT_FALSE(machine.tags.has_value());
    // The plain encoding sorts its keys by name, so "built" comes first although id is declared
    // first. The absent weight and tags leave no key behind.
    EXPECT_EQ(json::encode(machine).dump(),
              R"({"built":1.5,"colour":"deep-blue","flags":{},"id":3,"parts":[{"name":"gear"}],"working":false})");

    struct Case {
        const char *text, *message;
    };
    // Each text has several faults, but only the first in list order is reported. The first one
    // lacks id and also gives colour a number, and the message names id.
    const Case cases[] = {
        {R"({"colour": 1})", "machine.json: id: missing required key"}, // the first field fails first
        {R"({"id": 1, "colour": "blue"})", "machine.json: colour: unknown colour \"blue\""},
        {R"({"id": 1, "colour": "red", "parts": [{"weight": 1}]})", "machine.json: parts[0].name: missing required key"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(machineErrorOf(c.text), c.message);
}

// Stored files keep each record's declared order at every depth; the values are the plain
// encoding's own (a map keeps its sorted keys, a list its order, absent optionals stay out).
TEST(RecordFields, TheOrderedEncodingKeepsTheDeclaredOrderAtEveryDepth)
{
    // Values are given by position, so they must follow the order in which Machine declares its
    // members. The tags are unsorted and the flags are given out of order to show below that the
    // list keeps its order and the map does not.
    const Machine machine{7,
                          Colour::deepBlue,
                          {Part{"gear", 2.5}, Part{"axle", std::nullopt}},
                          std::vector<std::string>{"b", "a"},
                          {{"z", true}, {"a", false}},
                          Instant::fromReferenceSeconds(60),
                          true};
    EXPECT_EQ(json::encodeOrdered(machine).dump(),
              R"({"id":7,"colour":"deep-blue","parts":[{"name":"gear","weight":2.5},{"name":"axle"}],)"
              R"("tags":["b","a"],"flags":{"a":false,"z":true},"built":60.0,"working":true})");
    // Parsing the ordered text back drops the key order, so this compares the values alone with
    // the plain encoding.
    EXPECT_EQ(json::Json::parse(json::encodeOrdered(machine).dump()), json::encode(machine));
    const std::map<std::string, Machine> byName{{"m", Machine{}}};
    // The first 20 characters end inside the second key, enough to show that a record held in a
    // map keeps its declared order as well.
    EXPECT_EQ(json::encodeOrdered(byName).dump().substr(0, 20), R"({"m":{"id":0,"colour)");
}

TEST(RecordFields, AnEnumerationsNameTableGivesTextCasesAndLookup)
{
    EXPECT_EQ(enumText(Colour::deepBlue), "deep-blue");
    EXPECT_EQ((enumCases<Colour>()), (std::array<Colour, 2>{Colour::red, Colour::deepBlue}));
    EXPECT_EQ(enumFromRaw<Colour>("red"), Colour::red);
    // Lookup is case-sensitive, and a name not in the table gives an empty result instead of an
    // exception.
    EXPECT_FALSE(enumFromRaw<Colour>("Red"));
    EXPECT_EQ(json::encode(Colour::red), "red");
}

} // namespace quendal
