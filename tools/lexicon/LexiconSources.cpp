/*
 * Parses a source list line by line and gathers what the named files hold into a single
 * LexiconSources. Each list line is split into fields, its path becomes one or more files, and the
 * kind picks the reader for them. The readers append to the same result, so texts follow the
 * list's order and then the sorted file order, with repeats kept. A reader that rejects a file
 * throws, which ends the whole read without a partial result.
 */
#include "LexiconSources.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace quendal::tools {
namespace {

using nlohmann::json;

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path.string() + ": cannot be read");
    std::ostringstream text;
    // An empty file inserts no characters and sets only the failbit of text, which nothing checks,
    // so the result is an empty string.
    text << in.rdbuf();
    return text.str();
}

json readJson(const std::filesystem::path &path)
{
    try {
        return json::parse(readFile(path));
    } catch (const json::exception &e) {
        // json exceptions do not derive from std::runtime_error and know nothing of the file, so
        // they are rethrown with the path in front. An error from readFile already has both and
        // passes through.
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

// Splits at the first star and tries each remaining tail of the name against the rest, recursing
// for further stars. "unit*.json" against "unit12.json" leaves "12.json", "2.json" and then
// ".json", which matches.
bool matchesPattern(std::string_view name, std::string_view pattern)
{
    const auto star = pattern.find('*');
    if (star == std::string_view::npos)
        return name == pattern;
    const auto head = pattern.substr(0, star);
    const auto rest = pattern.substr(star + 1);
    if (!name.starts_with(head))
        return false;
    // The end position is tried too: for "unit*" the rest is empty and equals only the empty tail.
    for (std::size_t at = head.size(); at <= name.size(); ++at)
        if (matchesPattern(name.substr(at), rest))
            return true;
    return false;
}

// The files a path names: itself, or with a "*" in the file name every match, sorted.
std::vector<std::filesystem::path> expand(const std::filesystem::path &root, const std::string &relative)
{
    const std::filesystem::path path = root / relative;
    const std::string pattern = path.filename().string();
    if (pattern.find('*') == std::string::npos) {
        if (!std::filesystem::is_regular_file(path))
            throw std::runtime_error(relative + ": no such file");
        return {path};
    }
    std::vector<std::filesystem::path> found;
    // With an error code, a folder that cannot be opened gives an empty iteration instead of an
    // exception, so it counts as a pattern without matches.
    std::error_code error;
    for (const auto &item : std::filesystem::directory_iterator(path.parent_path(), error))
        if (item.is_regular_file() && matchesPattern(item.path().filename().string(), pattern))
            found.push_back(item.path());
    // Directory order is unspecified; sorting keeps the order of the gathered texts, and whatever
    // depends on which comes first, the same between runs.
    std::sort(found.begin(), found.end());
    return found;
}

// Once a wanted member is entered, inside stays true for everything below it. With members
// {"title"}, {"title": {"de": "Haus"}, "id": "x"} yields only "Haus".
void collectStrings(const json &value, const std::set<std::string> &members, bool inside,
                    std::vector<std::string> &out)
{
    if (value.is_string()) {
        if (inside)
            out.push_back(value.get<std::string>());
    } else if (value.is_array()) {
        for (const auto &item : value)
            collectStrings(item, members, inside, out);
    } else if (value.is_object()) {
        for (const auto &[key, item] : value.items())
            collectStrings(item, members, inside || members.contains(key), out);
    }
}

void readVocabulary(const std::filesystem::path &path, LexiconSources &out)
{
    const json file = readJson(path);
    // contains() is also false when the root is no object, and it has to come first, because [] on
    // a const json needs the key to exist.
    if (!file.contains("words") || !file["words"].is_object())
        throw std::runtime_error(path.string() + ": no \"words\" object");
    for (const auto &[word, record] : file["words"].items()) {
        out.headwords.push_back(word);
        out.texts.push_back(word);
        for (const char *member : {"e", "p"}) // the example and the plural
            if (record.is_object() && record.contains(member) && record[member].is_string())
                out.texts.push_back(record[member].get<std::string>());
    }
}

void readWordBank(const std::filesystem::path &path, LexiconSources &out)
{
    const json file = readJson(path);
    if (!file.contains("words") || !file["words"].is_array())
        throw std::runtime_error(path.string() + ": no \"words\" array");
    // Rows of another shape are skipped silently, while a missing array is an error.
    for (const auto &row : file["words"])
        if (row.is_array() && !row.empty() && row[0].is_string())
            out.texts.push_back(row[0].get<std::string>());
}

void readPronunciations(const std::filesystem::path &path, LexiconSources &out)
{
    const json file = readJson(path);
    if (!file.is_object())
        throw std::runtime_error(path.string() + ": no object of headwords");
    for (const auto &[word, input] : file.items()) {
        const std::string phonemes = input.is_string() ? input.get<std::string>() : std::string();
        // The brackets alone take four characters, so "[[]]" is refused and "[[a]]" passes. A
        // value that is no string became empty above and fails here too.
        if (phonemes.size() <= 4 || !phonemes.starts_with("[[") || !phonemes.ends_with("]]"))
            throw std::runtime_error(path.string() + ": \"" + word + "\" has no phoneme input \"[[…]]\"");
        out.pronunciations.emplace_back(word, phonemes);
    }
}

void readText(const std::filesystem::path &path, LexiconSources &out)
{
    std::istringstream lines(readFile(path));
    for (std::string line; std::getline(lines, line);)
        out.texts.push_back(line);
}

} // namespace

LexiconSources LexiconSources::read(const std::filesystem::path &list, const std::filesystem::path &root)
{
    LexiconSources out;
    std::istringstream lines(readFile(list));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the list.
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream fields(line);
        std::string kind, path, memberList;
        if (!(fields >> kind))
            continue;
        const std::string where = list.filename().string() + ":" + std::to_string(number) + ": ";
        if (!(fields >> path))
            throw std::runtime_error(where + "a path is missing");
        // The field is optional and ends at white space, so names must be joined by bare commas;
        // "a,,b" gives a and b.
        fields >> memberList;
        std::set<std::string> members;
        std::istringstream memberFields(memberList);
        for (std::string member; std::getline(memberFields, member, ',');)
            if (!member.empty())
                members.insert(member);
        if (!members.empty() && kind != "json")
            throw std::runtime_error(where + "only json sources take member names");
        for (const auto &file : expand(root, path)) {
            if (kind == "vocab")
                readVocabulary(file, out);
            else if (kind == "wordbank")
                readWordBank(file, out);
            else if (kind == "text")
                readText(file, out);
            else if (kind == "pronunciations")
                readPronunciations(file, out);
            else if (kind == "json")
                collectStrings(readJson(file), members, members.empty(), out.texts);
            else
                throw std::runtime_error(where + "unknown kind \"" + kind + "\"");
            out.files.push_back(std::filesystem::relative(file, root).string());
        }
    }
    return out;
}

} // namespace quendal::tools
