/*
 * Gathers the clips that the built-in content names, with the sentence each must speak, and
 * refuses content that contradicts itself. files() picks the content files by name prefix; read()
 * decodes each by the same prefixes and feeds its sentences to one Collector shared by all files,
 * so that a clip key is checked across files and not just within one. The Collector's map then
 * gives the lines back.
 */
#include "ContentLines.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "FileText.h"
#include "core/content/Dialog.h"
#include "core/content/GrammarTopic.h"
#include "core/content/ListeningText.h"
#include "core/content/ReadingText.h"
#include "core/json/StrictJson.h"

namespace quendal::tools::ContentLines {
namespace {

class Collector {
public:
    void add(const std::optional<std::string> &key, CEFRLevel level, const std::optional<std::string> &text,
             const std::string &file, const std::string &gender = {})
    {
        // A sentence without a clip key is simply left out; a key without a sentence, checked
        // next, is an error.
        if (!key || key->empty())
            return;
        if (!text || text->empty())
            throw std::runtime_error(file + ": clip \"" + *key + "\" has no sentence");
        ContentLine line{*key, std::string(rawValue(level)), *text, gender == "f" || gender == "m" ? gender : ""};
        // emplace() leaves an existing line alone, and the comparison covers level, text and
        // gender: a key listed twice alike is kept once, but the same text at A1 and then at A2
        // throws.
        const auto [at, inserted] = m_lines.emplace(*key, line);
        if (!inserted && at->second != line)
            throw std::runtime_error(file + ": clip \"" + *key + "\" speaks two sentences");
    }

    std::vector<ContentLine> lines() const
    {
        // The map is ordered by key, so the result does not depend on the order in which the files
        // were read.
        std::vector<ContentLine> out;
        for (const auto &[key, line] : m_lines)
            out.push_back(line);
        return out;
    }

private:
    std::map<std::string, ContentLine> m_lines;
};

void addText(Collector &lines, CEFRLevel level, const std::vector<ListeningText::Sentence> &sentences,
             const std::vector<ListeningText::Question> &questions, const std::string &file,
             const std::string &gender = {})
{
    for (const auto &sentence : sentences)
        lines.add(sentence.audio, level, sentence.text, file, gender);
    // Questions are passed without a gender, even in a text whose speaker has one.
    for (const auto &question : questions)
        lines.add(question.audio, level, question.q, file);
}

// A card's clips speak its complete sentences: the gap cards' `audio` the filled-in one.
void addCard(Collector &lines, CEFRLevel level, const GrammarCard &card, const std::string &file)
{
    const bool gap = card.type == GrammarCardKind::ending || card.type == GrammarCardKind::choose;
    // Most cards fill only some of these pairs; add() skips a pair whose clip key is missing.
    lines.add(card.audio, level, gap ? card.full : card.text, file);
    lines.add(card.audioAfter, level, card.after, file);
    lines.add(card.audioFix, level, card.fix, file);
    lines.add(card.audioSituation, level, card.situation, file);
    lines.add(card.audioA, level, card.a, file);
    lines.add(card.audioB, level, card.b, file);
}

bool startsWith(const std::string &name, const char *prefix) { return name.rfind(prefix, 0) == 0; }

// Grammar files that hold no topic: the index and the translations of the explanations.
bool isGrammarTopic(const std::string &name)
{
    return startsWith(name, "grammar-") && name != "grammar-index.json" && !startsWith(name, "grammar-tr-");
}

} // namespace

std::vector<std::filesystem::path> files(const std::filesystem::path &resources)
{
    std::vector<std::filesystem::path> out;
    // Looks in the folder itself only, not in its subfolders.
    for (const auto &entry : std::filesystem::directory_iterator(resources)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json")
            continue;
        if (startsWith(name, "dialog-") || startsWith(name, "listening-") || startsWith(name, "reading-")
            || isGrammarTopic(name))
            out.push_back(entry.path());
    }
    // Directory order is unspecified; sorting fixes which of two conflicting files the error
    // names, namely the later one.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<ContentLine> read(const std::filesystem::path &resources)
{
    Collector lines;
    for (const std::filesystem::path &path : files(resources)) {
        const std::string name = path.filename().string();
        const std::string text = fileText(path);
        if (startsWith(name, "dialog-")) {
            const auto dialog = json::decodeDocument<Dialog>(text, name);
            for (const auto &line : dialog.lines)
                lines.add(line.audio, dialog.level, line.text, name, (line.isLearner() ? dialog.b : dialog.a).gender);
        } else if (startsWith(name, "listening-")) {
            const auto listening = json::decodeDocument<ListeningText>(text, name);
            addText(lines, listening.level, listening.sentences, listening.questions, name, listening.speaker.gender);
        } else if (startsWith(name, "reading-")) {
            const auto reading = json::decodeDocument<ReadingText>(text, name);
            addText(lines, reading.level, reading.sentences, reading.questions, name);
        } else {
            // What is left is a grammar topic only because files() lets no other name through. A
            // new kind of file needs its prefix there and a branch here, or it is decoded as a
            // topic.
            const auto topic = json::decodeDocument<GrammarTopic>(text, name);
            for (const auto &example : topic.rule.examples)
                lines.add(example.audio, topic.level, example.text, name);
            for (const auto &card : topic.cards)
                addCard(lines, topic.level, card, name);
        }
    }
    return lines.lines();
}

} // namespace quendal::tools::ContentLines
