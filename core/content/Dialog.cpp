/*
 * Converts dialogs between JSON nodes and records, and hashes them. A Dialog is handled through
 * its parts: decoding and encoding reach Person and Line for the nested values, and the hash of a
 * Dialog combines the hashes of both persons and every line.
 */
#include "core/content/Dialog.h"

#include "core/content/ContentHash.h"

namespace quendal {

Dialog::Person Dialog::Person::decode(const json::Node &n)
{
    return Person{n.required<std::string>("name"), n.required<std::string>("gender")};
}

json::Json Dialog::Person::toJson() const
{
    json::Json j = json::Json::object();
    json::put(j, "name", name);
    json::put(j, "gender", gender);
    return j;
}

Dialog::Line Dialog::Line::decode(const json::Node &n)
{
    // The values fill the members by position, so this order must follow the declaration order in
    // Line; swapping role and text would still compile, as both are strings.
    return Line{
        n.required<std::int64_t>("index"),
        n.required<std::string>("role"),
        n.required<std::string>("text"),
        n.optional<std::string>("hint"),
        n.optional<std::string>("audio"),
    };
}

json::Json Dialog::Line::toJson() const
{
    json::Json j = json::Json::object();
    json::put(j, "index", index);
    json::put(j, "role", role);
    json::put(j, "text", text);
    // hint and audio are the two fields that may be absent, hence the separate call for optionals.
    json::putOptional(j, "hint", hint);
    json::putOptional(j, "audio", audio);
    return j;
}

Dialog Dialog::decode(const json::Node &n)
{
    return Dialog{
        n.required<std::string>("id"),
        n.required<CEFRLevel>("level"),
        n.required<std::string>("title"),
        n.required<std::string>("scene"),
        n.required<Person>("a"),
        n.required<Person>("b"),
        n.required<std::vector<Line>>("lines"),
    };
}

json::Json Dialog::toJson() const
{
    json::Json j = json::Json::object();
    json::put(j, "id", id);
    json::put(j, "level", level);
    json::put(j, "title", title);
    json::put(j, "scene", scene);
    json::put(j, "a", a);
    json::put(j, "b", b);
    json::put(j, "lines", lines);
    return j;
}

} // namespace quendal

using quendal::contenthash::fields;

std::size_t std::hash<quendal::Dialog::Person>::operator()(const quendal::Dialog::Person &p) const
{
    return fields(p.name, p.gender);
}

std::size_t std::hash<quendal::Dialog::Line>::operator()(const quendal::Dialog::Line &l) const
{
    return fields(l.index, l.role, l.text, l.hint, l.audio);
}

// The combination depends on order, so exchanging the two persons or two differing lines normally
// changes the hash. The list of lines also mixes in its length.
std::size_t std::hash<quendal::Dialog>::operator()(const quendal::Dialog &d) const
{
    return fields(d.id, d.level, d.title, d.scene, d.a, d.b, d.lines);
}
