// A native language's translation file: {"<word>": ["<translation>", "<example's translation>"], …}.
// The common file is read from the parser's events straight into the map; anything else (a value
// that is no array of strings, an error) is decoded again through the document tree, whose errors
// name the key path.
#include "core/vocabulary/TranslationFile.h"

#include "core/json/QuickScan.h"
#include "core/json/StrictJson.h"

namespace quendal {
namespace {

class TranslationEvents : public json::SaxTypes {
public:
    bool null() { return false; }
    bool boolean(bool) { return false; }
    bool number_integer(number_integer_t) { return false; }
    bool number_unsigned(number_unsigned_t) { return false; }
    bool number_float(number_float_t, const string_t &) { return false; }
    bool binary(binary_t &) { return false; }
    bool start_object(std::size_t) { return m_depth++ == 0; }
    bool end_object() { return --m_depth == 0; }
    bool key(string_t &k)
    {
        m_word = std::move(k);
        m_texts = 0;
        return true;
    }
    bool start_array(std::size_t)
    {
        m_current = Translation{};
        return m_depth++ == 1;
    }
    bool end_array()
    {
        --m_depth;
        // An empty list translates nothing. As in the tree, a word given twice keeps its last value.
        if (m_texts > 0)
            m_out.insert_or_assign(std::move(m_word), std::move(m_current));
        else
            m_out.erase(m_word);
        return true;
    }
    bool string(string_t &v)
    {
        if (m_depth != 2)
            return false;
        if (m_texts == 0)
            m_current.word = std::move(v);
        else if (m_texts == 1 && !v.empty())
            m_current.example = std::move(v);
        ++m_texts;
        return true;
    }

    WordMap<Translation> take() { return std::move(m_out); }

private:
    int m_depth = 0;
    std::string m_word;
    std::size_t m_texts = 0;
    Translation m_current;
    WordMap<Translation> m_out;
};

WordMap<Translation> decodeTree(std::string_view data)
{
    const json::Json doc = json::parse(data);
    WordMap<Translation> out;
    json::Node(doc).forEachMember([&](const std::string &word, const json::Node &value) {
        auto texts = value.as<std::vector<std::string>>();
        if (texts.empty())
            return;
        Translation t{std::move(texts[0]), std::nullopt};
        if (texts.size() > 1 && !texts[1].empty())
            t.example = std::move(texts[1]);
        out.insert_or_assign(word, std::move(t));
    });
    return out;
}

} // namespace

WordMap<Translation> TranslationFile::read(std::string_view data, std::string_view fileName)
{
    try {
        json::checkSize(data.size());
        if (TranslationEvents events; json::quickScan(data, events) == json::Scan::done)
            return events.take();
        return decodeTree(data);
    } catch (const json::DecodeError &e) {
        throw e.inFile(std::string(fileName));
    }
}

} // namespace quendal
