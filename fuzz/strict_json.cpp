// The strict JSON helpers every file format is built on: the limited parser, its quick reader, and the typed
// decoders for integers of several widths, numbers, instants, texts, lists and maps.
// The first byte picks the shape the rest is decoded as; every accepted value round-trips.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/json/QuickScan.h"
#include "fuzz/FuzzChecks.h"

using namespace quendal;

namespace {

template <class T> void typed(std::string_view text)
{
    const auto value = fuzz::decodedOrRefused([&] { return json::decodeDocument<T>(text, "typed.json"); });
    if (value)
        fuzz::expectRoundTrip(*value, "typed.json");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text = fuzz::text(data + 1, size - 1);

    // The parser: what it accepts, written out again, parses to the same tree.
    if (const auto tree = fuzz::decodedOrRefused([&] { return json::parse(text); })) {
        const auto again = fuzz::decodedOrRefused([&] { return json::parse(fuzz::dumped(*tree)); });
        fuzz::check(again.has_value(), "a parsed document written out does not parse");
        fuzz::check(*again == *tree, "a parsed document written out parses differently");
    }

    // The quick reader takes only what nlohmann's parser reads, and reads it the same way (the
    // binary form tells an integer from a fraction and a sign from none).
    {
        json::Json quick;
        nlohmann::detail::json_sax_dom_parser<json::Json> builder(quick, false);
        if (json::quickScan(text, builder) != json::Scan::declined) {
            const json::Json plain = json::Json::parse(text.begin(), text.end(), nullptr, false);
            fuzz::check(!plain.is_discarded(), "the quick reader took a text nlohmann refuses");
            fuzz::check(json::Json::to_cbor(plain) == json::Json::to_cbor(quick), "the quick reader reads a text differently");
        }
    }

    switch (data[0] % 8) {
    case 0: typed<std::vector<std::int64_t>>(text); break;
    case 1: typed<std::vector<std::uint8_t>>(text); break;
    case 2: typed<std::map<std::string, std::int32_t>>(text); break;
    case 3: typed<std::vector<std::uint64_t>>(text); break;
    case 4: typed<std::map<std::string, double>>(text); break;
    case 5: typed<std::vector<Instant>>(text); break;
    case 6: typed<std::map<std::string, std::vector<std::string>>>(text); break;
    default: typed<std::map<std::string, float>>(text); break;
    }
    return 0;
}
