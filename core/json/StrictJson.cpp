/*
 * Turns JSON text into a tree and reads typed values out of it, refusing a value of the wrong
 * kind. decodeDocument calls parse, wraps the root in a Node, and the decoders go down through
 * Node::at, which extends the key path at each step, so a failure deep in the tree can say where
 * it is. Failures leave as DecodeError, which decodeDocument rethrows with the file name added. A
 * Node points at its value without owning it, so the tree must outlive the Nodes made from it.
 */
#include "core/json/StrictJson.h"

#include "core/json/QuickScan.h"

namespace quendal::json {
namespace {

// The library calls all numbers "number"; integers are named apart so a message can tell 3 from
// 3.5.
const char *typeName(const Json &v)
{
    if (v.is_number_integer() || v.is_number_unsigned())
        return "an integer";
    return v.type_name();
}

} // namespace

// The base is initialised first, so the message is built before the strings are moved into the
// members.
DecodeError::DecodeError(std::string path, std::string problem, std::string file)
    : std::runtime_error((file.empty() ? std::string() : file + ": ") + (path.empty() ? std::string("(root)") : path) + ": " + problem)
    , m_path(std::move(path))
    , m_problem(std::move(problem))
    , m_file(std::move(file))
{
}

void Node::fail(std::string_view problem) const { throw DecodeError(m_path, std::string(problem)); }

void Node::requireObject() const
{
    if (!m_value->is_object())
        fail(std::string("expected an object, found ") + typeName(*m_value));
}

std::string Node::childPath(std::string_view key) const
{
    // No dot at the root: "words" first, then "words.cat" below it.
    return m_path.empty() ? std::string(key) : m_path + "." + std::string(key);
}

bool Node::has(std::string_view key) const
{
    requireObject();
    auto it = m_value->find(key);
    // A null counts as absent here, while at() accepts it and leaves its refusal to the decoder.
    return it != m_value->end() && !it->is_null();
}

Node Node::at(std::string_view key) const
{
    requireObject();
    auto it = m_value->find(key);
    if (it == m_value->end())
        throw DecodeError(childPath(key), "missing required key");
    return Node(*it, childPath(key));
}

Node Node::at(std::size_t index) const
{
    if (!m_value->is_array() || index >= m_value->size())
        fail("index " + std::to_string(index) + " out of range");
    return Node((*m_value)[index], m_path + "[" + std::to_string(index) + "]");
}

bool Decoder<bool>::decode(const Node &n)
{
    if (!n.value().is_boolean())
        n.fail(std::string("expected a boolean, found ") + typeName(n.value()));
    return n.value().get<bool>();
}

std::string Decoder<std::string>::decode(const Node &n)
{
    if (!n.value().is_string())
        n.fail(std::string("expected a string, found ") + typeName(n.value()));
    return n.value().get<std::string>();
}

double Decoder<double>::decode(const Node &n)
{
    if (!n.value().is_number())
        n.fail(std::string("expected a number, found ") + typeName(n.value()));
    return n.value().get<double>();
}

// Accepts the library's three number kinds, brings them to long long, then applies the caller's
// range: 300 for an 8-bit unsigned type fails against its maximum of 255.
long long decodeInteger(const Node &n, long long min, long long max)
{
    const Json &v = n.value();
    long long out = 0;
    // Unsigned goes first because is_number_integer() is also true for unsigned values, and a
    // large one would wrap in the signed branch.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            n.fail("integer out of range");
        out = static_cast<long long>(u);
    } else if (v.is_number_integer()) {
        out = v.get<long long>();
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        // 3.0 passes as 3; 3.5 is refused.
        if (!std::isfinite(d) || std::floor(d) != d)
            n.fail("expected an integer, found the fractional number " + v.dump());
        // Just inside long long's limits of about 9.22e18, since casting a double beyond them is
        // undefined.
        if (d < -9.2e18 || d > 9.2e18)
            n.fail("integer out of range");
        out = static_cast<long long>(d);
    } else {
        n.fail(std::string("expected an integer, found ") + typeName(v));
    }
    if (out < min || out > max)
        n.fail("integer " + std::to_string(out) + " out of range");
    return out;
}

void checkSize(std::uint64_t bytes)
{
    if (bytes > maxDocumentBytes)
        throw DecodeError({}, "document of " + std::to_string(bytes) + " bytes, more than " + std::to_string(maxDocumentBytes));
}

void checkLimits(std::string_view text)
{
    checkSize(text.size());
    // Brackets inside strings do not nest; the parser finds any other fault itself.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        // In "a\"[" the escaped quote does not close the string, so the bracket after it is not
        // counted.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 64th level passes, the 65th throws.
            if (++depth > maxDepth)
                throw DecodeError({}, "nested deeper than " + std::to_string(maxDepth) + " levels");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

DecodeError syntaxError(std::size_t byte, const nlohmann::detail::exception &e)
{
    constexpr int kNumberOverflow = 406;
    return DecodeError({}, std::string(e.id == kNumberOverflow ? "number too large" : "invalid JSON") + " at byte " + std::to_string(byte));
}

Json parse(std::string_view text)
{
    checkSize(text.size());
    // The tree builder of Json::parse, with every complaint of the parser (syntax, a number
    // too large for a double) reported by syntaxError.
    struct TreeBuilder : nlohmann::detail::json_sax_dom_parser<Json> {
        using json_sax_dom_parser::json_sax_dom_parser;
        // Throwing ends the parse at once, so the result of sax_parse needs no check.
        bool parse_error(std::size_t byte, const std::string &, const nlohmann::detail::exception &e) { throw syntaxError(byte, e); }
    };
    Json out;
    {
        TreeBuilder builder(out);
        // Unless the quick scan declines the text, its tree is the result; a declined text goes
        // through the full parser below.
        if (quickScan(text, builder) != Scan::declined)
            return out;
    }
    checkLimits(text);
    // A declined scan may have left part of a tree behind, so the second builder starts from null.
    out = Json();
    TreeBuilder builder(out);
    Json::sax_parse(text.begin(), text.end(), &builder);
    return out;
}

Json number(double v, std::string_view key)
{
    // JSON has no notation for infinity or NaN, and the library would write them as null.
    if (!std::isfinite(v))
        throw EncodeError(key.empty() ? std::string("non-finite number") : std::string(key) + ": non-finite number");
    return v;
}

} // namespace quendal::json
