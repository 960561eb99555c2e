// Checks of the built-in German course in resources/: every file decodes strictly, every
// id a unit names exists, every answer points at a choice, the English grammar
// translations cover every text, and the lexicon's inputs list every course text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/content_checks/GermanContentFiles.h"
#include "core/content/Dialog.h"
#include "core/content/GrammarCard.h"
#include "core/content/GrammarTopic.h"
#include "core/content/LevelUnits.h"
#include "core/content/ListeningText.h"
#include "core/content/ReadingText.h"
#include "core/json/StrictJson.h"
#include "core/text/UnicodeText.h"
#include "core/vocabulary/Levels.h"

namespace quendal {
namespace {

using namespace contentcheck;
using Translations = std::map<std::string, std::map<std::string, std::string>>;

// Loads the built-in German course from the resources folder once and checks it for internal
// consistency. courseFileNames picks the files by prefix, and course() decodes each through load
// or loadNamed into one shared, read-only Course. A file that fails to decode becomes a line in
// problems instead of an exception, so the tests can still run on what did load. The tests then
// compare the parts with each other: index with topics, translations with cards, units with the
// items they name. The last two compare the result of spokenTexts with the lexicon's input list
// and with the lexicon itself.
const std::vector<CEFRLevel> kCourseLevels{CEFRLevel::a1, CEFRLevel::a2, CEFRLevel::b1, CEFRLevel::b2, CEFRLevel::c1};

// Blank lines are dropped, and a file that cannot be opened gives an empty list, so a missing list
// shows up as a failed comparison in the test that reads it.
std::vector<std::string> readLines(const fs::path &path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// rfind with position 0 can match only at the very start, so the rest of the string is not
// searched.
bool startsWith(const std::string &s, const std::string &prefix) { return s.rfind(prefix, 0) == 0; }

// The id inside a course file name: "dialog-cafe.json" with prefix "dialog-" gives "cafe".
std::string idOf(const std::string &name, const std::string &prefix)
{
    // The name must start with the prefix and end in ".json", or the unsigned length wraps. For
    // "dialog-cafe.json" the length is 16 - 7 - 5 = 4.
    return name.substr(prefix.size(), name.size() - prefix.size() - std::string(".json").size());
}

std::vector<std::string> courseFileNames()
{
    static const std::vector<std::string> prefixes{"grammar-", "units-", "dialog-", "listening-", "reading-"};
    std::vector<std::string> names;
    // Iterating a folder that does not exist would throw. An empty list lets the first test report
    // the folder by its path.
    if (!fs::is_directory(kResources))
        return names;
    for (const auto &entry : fs::directory_iterator(kResources)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json")
            continue;
        // The folder also holds other JSON, such as vocab_de.json and lexicon_de.json, which
        // matches no prefix and stays out. A new kind of course file needs its prefix here and a
        // branch in course().
        if (std::any_of(prefixes.begin(), prefixes.end(), [&](const auto &p) { return startsWith(name, p); }))
            names.push_back(name);
    }
    // Directory iteration has no defined order. Sorting keeps the loading order stable and lets
    // the list be compared line by line with course-files.txt.
    std::sort(names.begin(), names.end());
    return names;
}

// The maps of topics, dialogs and texts are keyed by the id in the file name, not the one inside
// the file. A file that does not decode has no entry in them, only a line in problems.
struct Course {
    std::vector<GrammarIndexEntry> index;
    std::map<std::string, GrammarTopic> topics;
    // Three levels of keys: language code, topic id, then text key, as in "en", a topic, "c0.why".
    std::map<std::string, Translations> translations; // by native-language code
    std::map<CEFRLevel, LevelUnits> units;
    std::map<std::string, Dialog> dialogs;
    std::map<std::string, ListeningText> listenings;
    std::map<std::string, ReadingText> readings;
    std::vector<std::string> problems; // one line per file that failed or disagrees with its name
};

// Decodes one file into out. When reading or decoding throws, the message goes to problems, out
// keeps its earlier value and false tells the caller to store nothing.
template <class T> bool load(Course &c, const std::string &name, T &out)
{
    try {
        out = json::decodeDocument<T>(readText(kResources / name), name);
        return true;
    } catch (const std::exception &e) {
        c.problems.push_back(e.what());
        return false;
    }
}

template <class T> void loadNamed(Course &c, const std::string &name, const std::string &prefix, std::map<std::string, T> &into)
{
    T value;
    if (!load(c, name, value))
        return;
    // A wrong inner id is recorded, but the value is still stored under the file name's id. Units
    // that name the file then still find it, and the mismatch is reported once instead of causing
    // further failures.
    if (value.id != idOf(name, prefix))
        c.problems.push_back(name + ": its id is \"" + value.id + "\"");
    into.emplace(idOf(name, prefix), std::move(value));
}

const Course &course()
{
    // The lambda runs on the first call only, so all tests share one decoded course whatever order
    // they run in.
    static const Course loaded = [] {
        Course c;
        for (const auto &name : courseFileNames()) {
            // The order of the branches matters: the index and "grammar-tr-" names also start with
            // "grammar-". Tested after it, grammar-tr-en.json would be decoded as a topic with the
            // id "tr-en".
            if (name == "grammar-index.json") {
                load(c, name, c.index);
            } else if (startsWith(name, "grammar-tr-")) {
                Translations t;
                if (load(c, name, t))
                    c.translations.emplace(idOf(name, "grammar-tr-"), std::move(t));
            } else if (startsWith(name, "grammar-")) {
                loadNamed(c, name, "grammar-", c.topics);
            } else if (startsWith(name, "units-")) {
                LevelUnits units;
                if (!load(c, name, units))
                    continue;
                const auto level = levelFromRaw(idOf(name, "units-"));
                // The name must give a known level and agree with the file. Otherwise the units
                // are left out of the map, and the first test also reports that level as missing
                // if it is one of kCourseLevels.
                if (!level || *level != units.level)
                    c.problems.push_back(name + ": its level is " + std::string(rawValue(units.level)));
                else
                    c.units.emplace(*level, std::move(units));
            } else if (startsWith(name, "dialog-")) {
                loadNamed(c, name, "dialog-", c.dialogs);
            } else if (startsWith(name, "listening-")) {
                loadNamed(c, name, "listening-", c.listenings);
            } else if (startsWith(name, "reading-")) {
                loadNamed(c, name, "reading-", c.readings);
            }
        }
        return c;
    }();
    return loaded;
}

std::string joined(const std::vector<std::string> &v)
{
    std::string out;
    // The separator goes before each item except the first, so the list starts right after the
    // message text.
    for (const auto &s : v)
        out += (out.empty() ? "" : "\n  ") + s;
    return out;
}

// Every sentence the learner hears or speaks: the texts the lexicon must cover.
std::vector<std::string> spokenTexts(const Course &c)
{
    // The result may repeat texts. Both users cope with that: one looks each text up in a set, the
    // other collects the missing tokens in a set.
    std::vector<std::string> texts;
    for (const auto &[id, topic] : c.topics) {
        for (const auto &ex : topic.rule.examples)
            texts.push_back(ex.text);
        for (const auto &card : topic.cards) {
            texts.push_back(card.solutionText());
            // Both sentences of a comparison and a wrong sentence to judge are heard too.
            if (card.type == GrammarCardKind::truefalse || card.type == GrammarCardKind::compare)
                texts.push_back(card.promptText());
            // A missing a or b becomes an empty text. The check against course-texts.txt then
            // fails on it, because readLines never returns an empty line.
            if (card.type == GrammarCardKind::compare)
                texts.insert(texts.end(), {card.a.value_or(""), card.b.value_or("")});
        }
    }
    for (const auto &[id, d] : c.dialogs)
        for (const auto &line : d.lines)
            texts.push_back(line.text);
    // A listening text adds its questions but not their options.
    for (const auto &[id, l] : c.listenings) {
        for (const auto &s : l.sentences)
            texts.push_back(s.text);
        for (const auto &q : l.questions)
            texts.push_back(q.q);
    }
    // A reading text adds its sentences only; its questions and glossary are not collected.
    for (const auto &[id, r] : c.readings)
        for (const auto &s : r.sentences)
            texts.push_back(s.text);
    return texts;
}

TEST(CourseContent, EveryFileDecodesStrictlyUnderItsOwnName)
{
    // This comes before course() and ends the test, so an empty folder gives one clear message
    // instead of a failure for each level.
    ASSERT_FALSE(courseFileNames().empty()) << "no course files in " << kResources;
    const Course &c = course();
    EXPECT_TRUE(c.problems.empty()) << joined(c.problems);
    EXPECT_FALSE(c.index.empty());
    for (auto level : kCourseLevels)
        EXPECT_TRUE(c.units.count(level)) << "units-" << rawValue(level) << ".json";
    EXPECT_TRUE(c.translations.count("en")) << "grammar-tr-en.json";
}

TEST(CourseContent, GrammarIndexListsEveryTopicAsItsFileHasIt)
{
    const Course &c = course();
    std::set<std::string> listed;
    // This direction goes from the index to the files: each entry must have a topic whose header
    // fields and card count agree with it.
    for (const auto &e : c.index) {
        SCOPED_TRACE(e.id);
        EXPECT_TRUE(listed.insert(e.id).second) << "listed twice";
        auto it = c.topics.find(e.id);
        // ASSERT is needed because the iterator is dereferenced next. It ends the whole test, so
        // later index entries are not looked at until this one is right.
        ASSERT_NE(it, c.topics.end()) << "no grammar-" << e.id << ".json";
        const GrammarTopic &t = it->second;
        EXPECT_EQ(t.level, e.level);
        EXPECT_EQ(t.title, e.title);
        EXPECT_EQ(t.term, e.term);
        EXPECT_EQ(t.order, e.order);
        EXPECT_EQ(static_cast<std::size_t>(e.cards), t.cards.size());
    }
    // The other direction, from the files to the index: a topic file nobody listed would pass the
    // loop above unnoticed.
    for (const auto &[id, topic] : c.topics)
        EXPECT_TRUE(listed.count(id)) << "grammar-" << id << ".json is not in the index";
    EXPECT_GE(c.topics.size(), 12u);
}

TEST(CourseContent, GrammarCardsAreAnswerableAndCoverEveryKind)
{
    for (const auto &[id, topic] : course().topics) {
        SCOPED_TRACE("grammar-" + id + ".json");
        EXPECT_FALSE(topic.rule.lines.empty());
        EXPECT_FALSE(topic.rule.examples.empty());
        // The span must occur in the example exactly as written, including case, because find
        // compares bytes.
        for (const auto &ex : topic.rule.examples)
            EXPECT_NE(ex.text.find(ex.span), std::string::npos) << ex.text;

        EXPECT_GE(topic.cards.size(), 12u);
        std::set<GrammarCardKind> kinds;
        // Made anew for each topic, so card ids have to be unique within a topic but may recur in
        // another.
        std::set<std::string> ids;
        for (const auto &card : topic.cards) {
            SCOPED_TRACE(card.id);
            kinds.insert(card.type);
            EXPECT_TRUE(ids.insert(card.id).second) << "card id used twice";
            EXPECT_FALSE(card.why.empty());
            EXPECT_FALSE(card.promptText().empty());
            EXPECT_FALSE(card.solutionText().empty());
            EXPECT_TRUE(card.solutionAudio().has_value());
            if (card.span) {
                EXPECT_NE(card.promptText().find(*card.span), std::string::npos) << "span not in the sentence";
            }
            if (card.type == GrammarCardKind::order) {
                // The chunks are dereferenced below, so a card without them has to stop the test
                // here.
                ASSERT_TRUE(card.chunks && card.chunks->size() >= 3);
                std::string sentence;
                for (const auto &chunk : *card.chunks)
                    sentence += (sentence.empty() ? "" : " ") + chunk;
                // Only the start has to agree, which leaves room for closing punctuation. The
                // chunks "Ich", "gehe", "heute" give "Ich gehe heute", which fits the solution
                // "Ich gehe heute." with its full stop.
                EXPECT_TRUE(startsWith(card.solutionText(), sentence)) << sentence << " / " << card.solutionText();
            } else {
                const auto choices = card.choices();
                EXPECT_GE(choices.size(), 2u);
                // A set drops repeats, so the sizes differ when two choices are alike: "der",
                // "die", "der" gives 2 against 3.
                EXPECT_EQ(std::set<std::string>(choices.begin(), choices.end()).size(), choices.size())
                    << "two choices alike";
                ASSERT_TRUE(card.rightChoice().has_value()) << "the answer points at no choice";
            }
            if (card.type == GrammarCardKind::truefalse) {
                ASSERT_TRUE(card.correct.has_value());
                // A correction must be present exactly when the sentence is wrong. With correct =
                // false the left side is true, so fix must have a value; with correct = true it
                // must have none.
                EXPECT_EQ(!*card.correct, card.fix.has_value());
            }
        }
        // The set holds each kind once, so equal sizes mean this topic uses every kind at least
        // once.
        EXPECT_EQ(kinds.size(), kAllGrammarCardKinds.size()) << "not every card kind is used";
    }
}

TEST(CourseContent, TranslationsCoverEveryGrammarTextAndNoOther)
{
    const Course &c = course();
    for (const auto &[code, file] : c.translations) {
        SCOPED_TRACE("grammar-tr-" + code + ".json");
        for (const auto &[topicId, texts] : file) {
            auto topic = c.topics.find(topicId);
            ASSERT_NE(topic, c.topics.end()) << "unknown topic " << topicId;
            // The keys a full translation must have, built from the topic itself. Comparing them
            // both ways finds missing translations as well as leftovers of texts that are gone.
            std::set<std::string> keys{"rule.title"};
            const GrammarTopic &t = topic->second;
            for (std::size_t n = 0; n < t.rule.lines.size(); ++n)
                keys.insert("rule.line." + std::to_string(n));
            for (std::size_t n = 0; n < t.rule.examples.size(); ++n)
                keys.insert("rule.ex." + std::to_string(n));
            // Cards are keyed by position, not by id. The second card with a correction needs
            // "c1.s", "c1.why" and "c1.fix", so inserting or moving a card shifts the keys of
            // those after it in every translation file.
            for (std::size_t i = 0; i < t.cards.size(); ++i) {
                const auto &card = t.cards[i];
                const std::string p = "c" + std::to_string(i);
                keys.insert({p + ".s", p + ".why"});
                // The optional texts get a key only when the card has them. A translation for one
                // that is absent is then reported as a key without a text.
                if (card.after)
                    keys.insert(p + ".after");
                if (card.fix)
                    keys.insert(p + ".fix");
                if (card.a)
                    keys.insert(p + ".a");
                if (card.b)
                    keys.insert(p + ".b");
            }
            for (const auto &[key, text] : texts) {
                EXPECT_TRUE(keys.count(key)) << topicId << ": no text has the key " << key;
                EXPECT_FALSE(text.empty()) << topicId << ": " << key;
            }
            for (const auto &key : keys)
                EXPECT_TRUE(texts.count(key)) << topicId << ": " << key << " is not translated";
        }
        // The loop has shown that each translated topic exists, and map keys are unique, so equal
        // counts mean that none is left out.
        EXPECT_EQ(file.size(), c.topics.size()) << "a topic has no translation";
    }
}

TEST(CourseContent, UnitsNameOnlyContentThatExistsAtTheirLevel)
{
    const Course &c = course();
    // Declared outside the loop over levels, so a unit id must be unique in the whole course, not
    // just in its own file.
    std::set<std::string> unitIds;
    for (const auto &[level, file] : c.units) {
        SCOPED_TRACE("units-" + std::string(rawValue(level)) + ".json");
        EXPECT_FALSE(file.units.empty());
        // Looks an item up by kind and id. The count before each at() turns an unknown id into
        // nullopt instead of an exception, and a kind not named here also gives nullopt, so a
        // misspelt block kind fails below.
        auto levelOf = [&](const std::string &kind, const std::string &id) -> std::optional<CEFRLevel> {
            if (kind == "grammar" && c.topics.count(id))
                return c.topics.at(id).level;
            if (kind == "dialog" && c.dialogs.count(id))
                return c.dialogs.at(id).level;
            if (kind == "listening" && c.listenings.count(id))
                return c.listenings.at(id).level;
            if (kind == "reading" && c.readings.count(id))
                return c.readings.at(id).level;
            return std::nullopt;
        };
        for (const auto &unit : file.units) {
            SCOPED_TRACE(unit.id);
            EXPECT_TRUE(unitIds.insert(unit.id).second) << "unit id used twice";
            EXPECT_FALSE(unit.title.empty());
            EXPECT_FALSE(unit.blocks.empty());
            for (const auto &block : unit.blocks) {
                // A review block stands for no single item, so it must not name one.
                if (block.kind == "review") {
                    EXPECT_FALSE(block.topic.has_value());
                    continue;
                }
                ASSERT_TRUE(block.topic.has_value()) << block.kind << " block without its item";
                if (block.kind == "lesson")
                    continue; // checked against the vocabulary below
                const auto itemLevel = levelOf(block.kind, *block.topic);
                ASSERT_TRUE(itemLevel.has_value()) << "no " << block.kind << " " << *block.topic;
                // Easier material may be reused: a B1 unit can name an A2 dialog but not a B2 one.
                EXPECT_LE(*itemLevel, level) << block.kind << " " << *block.topic << " is above the unit's level";
            }
            // The lookup serves as an existence test here: the optional is true when the dialog
            // was loaded.
            if (unit.dialog) {
                EXPECT_TRUE(levelOf("dialog", *unit.dialog)) << "no dialog " << *unit.dialog;
            }
            if (unit.listening) {
                EXPECT_TRUE(levelOf("listening", *unit.listening)) << "no listening text " << *unit.listening;
            }
        }
    }
}

TEST(CourseContent, UnitLessonBlocksNameVocabularyTopicsWithLessons)
{
    std::set<std::string> topicsWithLessons;
    for (const auto &world : germanVocabulary().worlds())
        for (const auto &topic : world.topics)
            if (!topic.lessons.empty())
                topicsWithLessons.insert(topic.id);
    // With no topics collected, every lesson block would fail with a misleading message, so the
    // test stops here.
    ASSERT_FALSE(topicsWithLessons.empty());
    for (const auto &[level, file] : course().units)
        for (const auto &unit : file.units)
            for (const auto &block : unit.blocks) {
                // A lesson block without a topic is skipped because the test of the units already
                // reports it.
                if (block.kind == "lesson" && block.topic) {
                    EXPECT_TRUE(topicsWithLessons.count(*block.topic))
                        << unit.id << ": no vocabulary topic with lessons named " << *block.topic;
                }
            }
}

TEST(CourseContent, EachLevelHasEnoughDialogsAndTexts)
{
    const Course &c = course();
    for (auto level : kCourseLevels) {
        SCOPED_TRACE(rawValue(level));
        // Works for all three maps, since it needs only a level in the mapped value. count_if
        // returns a signed number, which compares with the plain int limits without a sign
        // warning.
        auto count = [level](const auto &items) {
            return std::count_if(items.begin(), items.end(), [level](const auto &kv) { return kv.second.level == level; });
        };
        EXPECT_GE(count(c.dialogs), 8);
        EXPECT_GE(count(c.listenings), 6);
        EXPECT_GE(count(c.readings), 6);
    }
}

// Shared by listening and reading texts, which use the same question type.
void expectAnswerable(const std::vector<ListeningText::Question> &questions)
{
    EXPECT_FALSE(questions.empty());
    for (const auto &q : questions) {
        SCOPED_TRACE(q.q);
        EXPECT_GE(q.options.size(), 2u);
        EXPECT_EQ(std::set<std::string>(q.options.begin(), q.options.end()).size(), q.options.size());
        EXPECT_TRUE(q.rightChoice().has_value()) << "the answer points at no option";
    }
}

// Indexes must run from 0 without gaps, so 0, 1, 3 fails at the third sentence. A text equal to
// its trimmed form has no space at either end.
void expectNumberedInOrder(const std::vector<ListeningText::Sentence> &sentences)
{
    EXPECT_FALSE(sentences.empty());
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        EXPECT_EQ(sentences[i].index, static_cast<std::int64_t>(i));
        EXPECT_EQ(text::trim(sentences[i].text), sentences[i].text);
        EXPECT_FALSE(sentences[i].text.empty());
    }
}

TEST(CourseContent, DialogsGiveTheLearnerRoleB)
{
    for (const auto &[id, d] : course().dialogs) {
        SCOPED_TRACE("dialog-" + id + ".json");
        std::size_t learner = 0;
        for (std::size_t i = 0; i < d.lines.size(); ++i) {
            const auto &line = d.lines[i];
            EXPECT_EQ(line.index, static_cast<std::int64_t>(i));
            EXPECT_TRUE(line.role == "A" || line.role == "B") << "role \"" << line.role << "\"";
            EXPECT_FALSE(line.text.empty());
            learner += line.isLearner() ? 1 : 0;
        }
        EXPECT_GE(learner, 2u);
        // Each line adds at most one to learner, so the unsigned subtraction cannot wrap. The
        // partner needs two lines as well.
        EXPECT_GE(d.lines.size() - learner, 2u);
    }
}

TEST(CourseContent, ListeningAndReadingQuestionsPointAtTheirOptions)
{
    const Course &c = course();
    for (const auto &[id, l] : c.listenings) {
        SCOPED_TRACE("listening-" + id + ".json");
        expectNumberedInOrder(l.sentences);
        expectAnswerable(l.questions);
    }
    for (const auto &[id, r] : c.readings) {
        SCOPED_TRACE("reading-" + id + ".json");
        expectNumberedInOrder(r.sentences);
        expectAnswerable(r.questions);
        EXPECT_FALSE(r.glossary.empty());
        std::string body;
        // The space keeps the last word of one sentence from running into the first word of the
        // next.
        for (const auto &s : r.sentences)
            body += s.text + " ";
        // The search is for the exact spelling, so a glossary word has to appear in the form the
        // text uses.
        for (const auto &g : r.glossary)
            EXPECT_NE(body.find(g.word), std::string::npos) << "glossary word " << g.word << " is not in the text";
    }
}

TEST(CourseContent, LexiconInputsListEveryCourseFileAndText)
{
    // Compared as an ordered list, so course-files.txt must be sorted the way courseFileNames
    // sorts.
    EXPECT_EQ(readLines(kSources / "course-files.txt"), courseFileNames())
        << "tools/content/de/course-files.txt is out of date: run tools/content/de/course/build_course.py";
    const auto listed = readLines(kSources / "course-texts.txt");
    const std::set<std::string> texts(listed.begin(), listed.end());
    // Checked in one direction only: course-texts.txt may hold further lines, but none of the
    // spoken texts may be absent.
    for (const auto &t : spokenTexts(course()))
        EXPECT_TRUE(texts.count(t)) << "course-texts.txt lacks: " << t;
}

TEST(CourseContent, EverySpokenWordHasALexiconEntry)
{
    const auto missing = tokensWithoutPhones(spokenTexts(course()));
    // Shows at most 40 words, while the message still gives the full count. Taking the smaller
    // number keeps next() from passing the end: 55 missing words show 40, 3 show 3. The explicit
    // type is needed because size() and 40 differ in type.
    std::vector<std::string> some(missing.begin(), std::next(missing.begin(), std::min<std::ptrdiff_t>(missing.size(), 40)));
    EXPECT_TRUE(missing.empty()) << missing.size() << " words lack an entry:\n  " << joined(some);
}

} // namespace
} // namespace quendal
