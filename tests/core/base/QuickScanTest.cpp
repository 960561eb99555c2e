/*
 * Compares quickScan with nlohmann's SAX parser by running the same recording handler through both
 * and matching the event lists. A scan has three outcomes: done with the same events, declined for
 * input it leaves to nlohmann, or stopped because the handler returned false.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/QuickScan.h"

using namespace quendal;

namespace {

// Writes every event down; stops after `stopAfter` events when given.
struct EventLog : json::SaxTypes {
    std::vector<std::string> events;
    // The default is a limit no log reaches, so the handler then always asks for more.
    std::size_t stopAfter = SIZE_MAX;

    bool add(std::string e)
    {
        // The event is stored before the limit is tested, so the one that reaches the limit is
        // still in the log. With stopAfter 3, the third call records its event and returns false.
        events.push_back(std::move(e));
        return events.size() < stopAfter;
    }
    bool null() { return add("null"); }
    bool boolean(bool v) { return add(v ? "true" : "false"); }
    bool number_integer(number_integer_t v) { return add("int " + std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) { return add("unsigned " + std::to_string(v)); }
    bool number_float(number_float_t v, const string_t &) { return add("float " + std::to_string(v)); }
    bool string(string_t &v) { return add("string " + v); }
    bool binary(binary_t &) { return add("binary"); }
    bool start_object(std::size_t) { return add("{"); }
    bool end_object() { return add("}"); }
    bool start_array(std::size_t) { return add("["); }
    bool end_array() { return add("]"); }
    bool key(string_t &k)
    {
        // The name is copied into the log before the caller's string is overwritten on the next
        // line; the other order would log the wrong text.
        const bool go = add("key " + k);
        k = "moved away"; // handlers may take the text; the next one must not see this
        return go;
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) { return add("error"); }
};

// Gives the reference events. The same stopAfter must be passed here as to the quick scan, or the
// two logs end at different places.
std::vector<std::string> nlohmannEvents(std::string_view text, std::size_t stopAfter = SIZE_MAX)
{
    EventLog log;
    log.stopAfter = stopAfter;
    json::Json::sax_parse(text.begin(), text.end(), &log);
    return log.events;
}

// Depth 2 gives [[]], with nothing inside the innermost array.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

} // namespace

TEST(QuickScan, TakesTheCommonFormsWithNlohmannsEvents)
{
    // Two entries mark limits: the integers have 18 digits, and the arrays go 64 deep. One digit
    // or one level more is declined in the next test.
    const std::vector<std::string> texts = {
        R"({"languages":[{"code":"tr","native":"Türkçe"}],"words":{"Hund":{"a":"der","r":12,"e":"Der Hund bellt."}}})",
        " \t\r\n{ \"a\" : [ 1 , -2 , 0 , 999999999999999999 , -999999999999999999 ] , \"b\" : { } , \"c\" : [ ] } \n",
        R"(["\"\\\/\b\f\n\r\t", "\u00e4\u20AC\uD83D\uDE00\u0000", "ä€😀 فارسی", "", true, false, null])",
        R"([[[]],[{}],{"x":[{"y":{"z":[]}}]}])",
        R"("just a string")", "42", "-7", "true", "null",
        R"({"same":1,"same":2})",
        nested(64),
    };
    for (const std::string &text : texts) {
        EventLog quick;
        ASSERT_EQ(json::quickScan(text, quick), json::Scan::done) << text;
        EXPECT_EQ(quick.events, nlohmannEvents(text)) << text;
    }
}

// What the quick reader leaves to nlohmann: forms it does not read, and every fault, so that
// errors keep nlohmann's wording and position.
TEST(QuickScan, DeclinesRareFormsAndEveryFault)
{
    const std::vector<std::string> texts = {
        "1.5", "1e3", "[2E-1]", "-0", "01", "[-]", "1234567890123456789", "\xEF\xBB\xBF{}",
        "", "   ", "{} x", "[1,]", "[1 2]", "{\"a\" 1}", "{\"a\":1,}", "{a:1}", "{\"a\":1]", "[1}", "tru", "nul",
        "\"unterminated", "\"\\x\"", "\"\\u12\"", "\"\\ud800\"", "\"\\udc00\"", "\"\\ud800\\u0041\"",
        std::string("\"a\x01\""), "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xE2\x82\"",
        nested(65), "[" + nested(64) + "]",
    };
    for (const std::string &text : texts) {
        EventLog quick;
        // Only the outcome is checked, not the events the handler may have received before the
        // scan declined.
        EXPECT_EQ(json::quickScan(text, quick), json::Scan::declined) << text;
    }
}

TEST(QuickScan, AHandlerThatStopsGetsNoFurtherEvent)
{
    const std::string text = R"({"a":[1,"x",{"b":null}],"c":true})";
    // The text yields 13 events, so every limit from 1 to 11 stops the scan before its natural
    // end. A limit of 4 ends both logs at "unsigned 1", inside the array.
    for (std::size_t stop = 1; stop <= 11; ++stop) {
        EventLog quick;
        quick.stopAfter = stop;
        ASSERT_EQ(json::quickScan(text, quick), json::Scan::stopped) << stop;
        EXPECT_EQ(quick.events, nlohmannEvents(text, stop)) << stop;
    }
}
