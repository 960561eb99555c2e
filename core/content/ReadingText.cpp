/*
 * Converts reading texts and their glossaries between JSON and structs, and hashes both. Sentences
 * and questions use the listening text's records, so a change to those records also affects
 * reading texts. Decoding, encoding and hashing each list the same members and must be changed
 * together.
 */
#include "core/content/ReadingText.h"

#include "core/content/ContentHash.h"

namespace quendal {

ReadingText::Gloss ReadingText::Gloss::decode(const json::Node &n)
{
    return Gloss{n.required<std::string>("word"), n.required<std::string>("meaning")};
}

json::Json ReadingText::Gloss::toJson() const
{
    json::Json j = json::Json::object();
    json::put(j, "word", word);
    json::put(j, "meaning", meaning);
    return j;
}

// Values are placed by member position; id, title and kind are all strings, so the compiler
// wouldn't notice two of them swapped.
ReadingText ReadingText::decode(const json::Node &n)
{
    return ReadingText{
        n.required<std::string>("id"),
        n.required<CEFRLevel>("level"),
        n.required<std::string>("title"),
        n.required<std::string>("kind"),
        n.required<std::vector<ListeningText::Sentence>>("sentences"),
        n.required<std::vector<ListeningText::Question>>("questions"),
        n.required<std::vector<Gloss>>("glossary"),
    };
}

json::Json ReadingText::toJson() const
{
    json::Json j = json::Json::object();
    json::put(j, "id", id);
    json::put(j, "level", level);
    json::put(j, "title", title);
    json::put(j, "kind", kind);
    json::put(j, "sentences", sentences);
    json::put(j, "questions", questions);
    json::put(j, "glossary", glossary);
    return j;
}

} // namespace quendal

using quendal::contenthash::fields;

std::size_t std::hash<quendal::ReadingText::Gloss>::operator()(const quendal::ReadingText::Gloss &g) const
{
    return fields(g.word, g.meaning);
}

// Covers the nested lists as well as the id, so texts sharing an id but differing in a sentence
// feed different content into the hash.
std::size_t std::hash<quendal::ReadingText>::operator()(const quendal::ReadingText &t) const
{
    return fields(t.id, t.level, t.title, t.kind, t.sentences, t.questions, t.glossary);
}
