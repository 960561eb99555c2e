#include "core/content/ListeningText.h"

#include "core/content/ContentHash.h"

namespace quendal {

ListeningText::Sentence ListeningText::Sentence::decode(const json::Node &n)
{
    return Sentence{n.required<std::int64_t>("index"), n.required<std::string>("text"), n.optional<std::string>("audio")};
}

json::Json ListeningText::Sentence::toJson() const
{
    json::Json j = json::Json::object();
    json::put(j, "index", index);
    json::put(j, "text", text);
    json::putOptional(j, "audio", audio);
    return j;
}

std::optional<std::size_t> ListeningText::Question::rightChoice() const
{
    if (answer < 0 || static_cast<std::uint64_t>(answer) >= options.size())
        return std::nullopt;
    return static_cast<std::size_t>(answer);
}

ListeningText::Question ListeningText::Question::decode(const json::Node &n)
{
    return Question{
        n.required<std::string>("q"),
        n.required<std::vector<std::string>>("options"),
        n.required<std::int64_t>("answer"),
        n.optional<std::string>("audio"),
    };
}

json::Json ListeningText::Question::toJson() const
{
    json::Json j = json::Json::object();
    json::put(j, "q", q);
    json::put(j, "options", options);
    json::put(j, "answer", answer);
    json::putOptional(j, "audio", audio);
    return j;
}

std::string ListeningText::transcript() const
{
    std::string out;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += sentences[i].text;
    }
    return out;
}

ListeningText ListeningText::decode(const json::Node &n)
{
    return ListeningText{
        n.required<std::string>("id"),
        n.required<CEFRLevel>("level"),
        n.required<std::string>("title"),
        n.required<std::string>("scene"),
        n.required<Dialog::Person>("speaker"),
        n.required<std::vector<Sentence>>("sentences"),
        n.required<std::vector<Question>>("questions"),
    };
}

json::Json ListeningText::toJson() const
{
    json::Json j = json::Json::object();
    json::put(j, "id", id);
    json::put(j, "level", level);
    json::put(j, "title", title);
    json::put(j, "scene", scene);
    json::put(j, "speaker", speaker);
    json::put(j, "sentences", sentences);
    json::put(j, "questions", questions);
    return j;
}

} // namespace quendal

using quendal::contenthash::fields;

std::size_t std::hash<quendal::ListeningText::Sentence>::operator()(const quendal::ListeningText::Sentence &s) const
{
    return fields(s.index, s.text, s.audio);
}

std::size_t std::hash<quendal::ListeningText::Question>::operator()(const quendal::ListeningText::Question &q) const
{
    return fields(q.q, q.options, q.answer, q.audio);
}

std::size_t std::hash<quendal::ListeningText>::operator()(const quendal::ListeningText &t) const
{
    return fields(t.id, t.level, t.title, t.scene, t.speaker, t.sentences, t.questions);
}
