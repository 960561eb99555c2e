/*
 * Covers both ends of importing words through a chat: the prompt that asks for rows in a fixed
 * form, and the parser that reads what comes back. parseLines returns each item with a flag
 * telling whether it is selected, and parse returns the same items without the flag. Hand-written
 * answers pin exact items for the known shapes. Generated and truncated texts then check rules
 * that must hold for any result of parse.
 */
#include <random>
#include <unordered_set>

#include <gtest/gtest.h>

#include "core/text/UnicodeText.h"
#include "core/wordimport/WordImport.h"

using namespace quendal;
using WordImport::Item;

namespace {

// Fills an item in field order: article, word, plural, translation, example, example translation.
// The last two stay unset here, so rows with example sentences are written out in full.
Item noun(Article a, std::string word, std::optional<std::string> plural = std::nullopt,
          std::optional<std::string> translation = std::nullopt)
{
    return {a, std::move(word), std::move(plural), std::move(translation), std::nullopt, std::nullopt};
}

Item bare(std::string word) { return {std::nullopt, std::move(word), {}, {}, {}, {}}; }

// Shared by the shape, line-ending and cut-off tests, which count on it giving two items. It has a
// header, a separator row with an alignment colon, a plural that repeats its article, and a verb
// with empty article and plural cells.
const char *kTableAnswer = "| Artikel | Wort | Plural | Übersetzung | Beispiel | Übersetzung des Satzes |\n"
                           "|---|:---:|---|---|---|---|\n"
                           "| der | Tisch | die Tische | table | Der Tisch ist neu. | The table is new. |\n"
                           "|  | gehen |  | to go | Ich gehe. | I go. |\n";

} // namespace

namespace quendal::WordImport {
// googletest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// Item; elsewhere a failed comparison would not use it. An unset field prints as a bare dash, a
// set one in quotes.
void PrintTo(const Item &item, std::ostream *os)
{
    auto show = [](const std::optional<std::string> &v) { return v ? "\"" + *v + "\"" : std::string("-"); };
    *os << (item.article ? std::string(rawValue(*item.article)) : "-") << " \"" << item.word << "\" "
        << show(item.plural) << " " << show(item.translation) << " " << show(item.example) << " "
        << show(item.exampleTranslation);
}
void PrintTo(const Line &line, std::ostream *os)
{
    PrintTo(line.item, os);
    *os << (line.selected ? " (selected)" : " (offered)");
}
} // namespace quendal::WordImport

TEST(WordImport, PromptLines)
{
    // The full text is pinned, line breaks included. The topic and the hints are passed with
    // blanks around them and must appear trimmed, and the prompt ends with the example row,
    // without a final newline.
    const std::string expected = "Du bist Deutschlehrer. Erstelle Lernwörter für mich.\n"
                                 "Thema: Küche. Genau 15 Wörter, Niveau B1.\n"
                                 "Hinweise: nur Nomen\n"
                                 "Antworte NUR mit Zeilen in genau dieser Form, ohne Überschrift, ohne Nummern, "
                                 "ohne weitere Erklärungen:\n"
                                 "Artikel | Wort | Plural | Übersetzung (Türkisch) | einfacher deutscher "
                                 "Beispielsatz | Übersetzung des Satzes (Türkisch)\n"
                                 "Regeln: Nomen mit der/die/das; Verben im Infinitiv, Artikel und Plural leer "
                                 "lassen; Beispielsätze einfach und alltagsnah.\n"
                                 "Beispiel:\n"
                                 "der | Tisch | Tische | masa | Der Tisch ist groß. | Masa büyük.";
    EXPECT_EQ(WordImport::prompt("Türkisch", "  Küche\n", 15, "B1", "\tnur Nomen ",
                                 "der | Tisch | Tische | masa | Der Tisch ist groß. | Masa büyük."),
              expected);

    // A count of 0 turns the topic into the user's own words: "Thema" gives way to "Meine Wörter"
    // and no number is asked for. Hints made of blanks drop their line altogether, so "Antworte
    // NUR" follows the level directly.
    const auto own = WordImport::prompt("Englisch", "Haus, Baum", 0, "A1", " \n ", "x");
    EXPECT_NE(own.find("\nMeine Wörter: Haus, Baum. Niveau A1.\nAntworte NUR"), std::string::npos);
    EXPECT_EQ(own.find("Hinweise"), std::string::npos);
    EXPECT_EQ(own.find("Genau"), std::string::npos);
    EXPECT_TRUE(own.ends_with("\nBeispiel:\nx"));
    // A negative count is treated like 0.
    EXPECT_NE(WordImport::prompt("E", "T", -3, "A1", "", "x").find("\nMeine Wörter: T. Niveau A1.\n"),
              std::string::npos);

    // The template is the ordinary prompt with a placeholder as topic, 20 words, level A2 and no
    // hints. Comparing it with prompt ties the two together; the next check fixes the wording
    // itself.
    EXPECT_EQ(WordImport::promptTemplate("Arabisch", "die | Katze | Katzen | قطة | | "),
              WordImport::prompt("Arabisch", "[hier eintragen]", 20, "A2", "", "die | Katze | Katzen | قطة | | "));
    EXPECT_NE(WordImport::promptTemplate("Arabisch", "x").find("\nThema: [hier eintragen]. Genau 20 Wörter, Niveau A2.\n"),
              std::string::npos);
}

TEST(WordImport, ParsesTheAnswerShapesChatsGive)
{
    // The same two items are expected from several layouts, so table, fence, semicolons and tabs
    // must lead to equal results. The plural is "Tische" although the answers say "die Tische", as
    // an article in that cell is removed.
    const Item tisch{Article::der, "Tisch", "Tische", "table", "Der Tisch ist neu.", "The table is new."};
    const Item gehen{std::nullopt, "gehen", std::nullopt, "to go", "Ich gehe.", "I go."};
    struct Case {
        const char *name;
        std::string text;
        std::vector<Item> items;
    };
    // Duplicates are found regardless of case and not merged: "DER | TISCH | Tische" after "der
    // Tisch" adds nothing, not even its plural. Double stars go before backticks, in one pass:
    // "***Tisch***" keeps one star on each side, and in "`*`*Haus" the two stars meet once the
    // backticks are gone, so they stay. An article with no word after it is itself the word, and a
    // cell holding just a dash counts as empty.
    const std::vector<Case> cases = {
        {"markdown table", kTableAnswer, {tisch, gehen}},
        {"code fence", "```\nder | Tisch | die Tische | table | Der Tisch ist neu. | The table is new.\n"
                       " | gehen |  | to go | Ich gehe. | I go.\n```", {tisch, gehen}},
        {"semicolons, empty article cell", ";gehen;;to go;Ich gehe.;I go.", {gehen}},
        {"tabs", "der\tTisch\tdie Tische\ttable\tDer Tisch ist neu.\tThe table is new.", {tisch}},
        {"numbered", "3. der Tisch", {noun(Article::der, "Tisch")}},
        {"numbered with parenthesis", "12) die Lampe | Lampen", {noun(Article::die, "Lampe", "Lampen")}},
        {"Persian digits", "۳. das Haus", {noun(Article::das, "Haus")}},
        {"bullets", "• gehen\n* laufen\n· springen\n- der Ball", {bare("gehen"), bare("laufen"), bare("springen"),
                                                                   noun(Article::der, "Ball")}},
        {"bullet then number", "- 1. der Ball", {noun(Article::der, "Ball")}},
        {"bold word and article in plural", "der | **Tisch** | die Tische | table",
         {noun(Article::der, "Tisch", "Tische", "table")}},
        {"line opening in bold", "**Tisch** | Tische", {{std::nullopt, "Tisch", "Tische", {}, {}, {}}}},
        {"dashes", "- | Haus | - | house | Das Haus ist alt. | The house is old.",
         {{std::nullopt, "Haus", std::nullopt, "house", "Das Haus ist alt.", "The house is old."}}},
        {"en dash cells", "– | Haus | – | house", {{std::nullopt, "Haus", std::nullopt, "house", {}, {}}}},
        {"no separator", "die Katze", {noun(Article::die, "Katze")}},
        {"article in any case", "DER | Hund\nDie Maus", {noun(Article::der, "Hund"), noun(Article::die, "Maus")}},
        {"duplicates keep the first spelling", "der Tisch\nDER | TISCH | Tische\ngehen,\nGehen.",
         {noun(Article::der, "Tisch"), bare("gehen")}},
        {"quotes and marks around the word", "„Haus“\n\"Baum\"!\n“Wald”\n`Berg`", {bare("Haus"), bare("Baum"),
                                                                              bare("Wald"), bare("Berg")}},
        {"German and typographic single quotes", "‚Bild‘\n‘Baum’\n'Wald'", {bare("Bild"), bare("Baum"), bare("Wald")}},
        {"marks removed pairwise, bold before code", "***Tisch*** | `Tische`\n`*`*Haus", {{std::nullopt, "*Tisch*", "Tische", {}, {}, {}}, bare("**Haus")}},
        {"header rows", "Artikel | Wort | Plural\nword;translation\nArticle\tWord", {}},
        {"separator rows and empty lines", "|---|---|\n\n  \n| :-- | --: |\n---", {}},
        {"word made of marks only", "...\n| , | x |\n\"\"", {}},
        {"trailing empty cells", "der | Tisch | | | | | |", {noun(Article::der, "Tisch")}},
        {"single article cell is a word", "der", {bare("der")}},
        {"Unicode line separators", "Haus\u2028Baum\u0085Wald", {bare("Haus"), bare("Baum"), bare("Wald")}},
        {"blanks inside quotes", "\" Haus \"\n\"  \"\n. Baum", {bare("Haus"), bare("Baum")}},
        {"word cell ending in a colon", "| die | Uhr: | die Uhren | clock |\ndas; Heft:; Hefte; notebook",
         {noun(Article::die, "Uhr", "Uhren", "clock"), noun(Article::das, "Heft", "Hefte", "notebook")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WordImport::parse(c.text), c.items) << c.name;
}

// Chats wrap the rows in their own talk: a greeting, a title, a closing wish, a note. Talk that
// reads as a sentence is no word; a bare line beside the rows is offered but not selected; the
// rows around it are words.
TEST(WordImport, TheChatsTalkAroundTheWordsIsNoSelectedWord)
{
    using Line = WordImport::Line;
    const Item pumpe{Article::die, "Pumpe", "Pumpen", "pump", "Ich brauche eine Pumpe.", "I need a pump."};
    const Item kette{Article::die, "Kette", "Ketten", "chain", "Die Kette ist kaputt.", "The chain is broken."};
    const Item bremsen{std::nullopt, "bremsen", std::nullopt, "to brake", "Ich bremse.", "I brake."};
    // The third row opens with a blank before its separator, which is an empty article cell. Each
    // row ends in a newline, so the heading case below can cut out the first one and frame it with
    // pipes.
    const std::string rows = "die | Pumpe | Pumpen | pump | Ich brauche eine Pumpe. | I need a pump.\n"
                             "die | Kette | Ketten | chain | Die Kette ist kaputt. | The chain is broken.\n"
                             " | bremsen |  | to brake | Ich bremse. | I brake.\n";
    const std::vector<Line> rowLines{{pumpe, true}, {kette, true}, {bremsen, true}};
    // Puts the three expected rows in front of what a case adds. The argument is taken by value,
    // so rowLines stays unchanged for the next case.
    auto after = [&](std::vector<Line> lines) {
        lines.insert(lines.begin(), rowLines.begin(), rowLines.end());
        return lines;
    };
    struct Case {
        const char *name;
        std::string text;
        std::vector<Line> lines;
    };
    // Selection depends on the rest of the answer: "- der Sattel" after rows with separators is
    // offered unselected, while "- die Pumpe" in an answer without such rows is selected. A
    // sentence gives no line at all, even when numbered or split by a semicolon. The closing mark
    // alone does not decide: "Baum" in quotes with an exclamation mark is a word in the test
    // above, yet "Natürlich!" beside rows is not.
    const std::vector<Case> cases = {
        {"greeting and closing wish around rows",
         "Gerne! Hier sind 3 Wörter zum Thema Fahrrad:\n\n" + rows + "\nViel Spaß beim Lernen!", rowLines},
        {"one-word greeting, one-word wish", "Natürlich!\n" + rows + "Viel Erfolg!\nTschüss!", rowLines},
        {"a title in bold is offered, not selected", "**Fahrradteile**\n" + rows,
         {{bare("Fahrradteile"), false}, {pumpe, true}, {kette, true}, {bremsen, true}}},
        {"Markdown heading and table",
         "## Wortschatz: Fahrrad\n| Artikel | Wort | Plural | Übersetzung | Beispiel | Satz |\n|---|---|---|---|---|---|\n| "
             + rows.substr(0, rows.find('\n')) + " |\nIch hoffe, das hilft dir beim Lernen.",
         {{pumpe, true}}},
        {"a note with a semicolon", rows + "Hinweis: Verben haben keinen Artikel; der Plural bleibt leer.", rowLines},
        {"English talk", "Sure! Here are your words:\n" + rows + "Let me know if you need more.", rowLines},
        {"a bare word beside the rows", rows + "- der Sattel", after({{noun(Article::der, "Sattel"), false}})},
        {"plain list with talk", "Hier ist deine Liste:\n- die Pumpe\n- die Kette\n- bremsen\nViel Erfolg!",
         {{noun(Article::die, "Pumpe"), true}, {noun(Article::die, "Kette"), true}, {bare("bremsen"), true}}},
        {"plain list keeps short phrases", "1. zu Fuß gehen\n2. sich freuen\n3. Ich hoffe, das hilft.\nAlles klar?",
         {{bare("zu Fuß gehen"), true}, {bare("sich freuen"), true}}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WordImport::parseLines(c.text), c.lines) << c.name;
        // parse must return the unselected items too; the difference between the two functions is
        // the flag, not the choice of lines.
        std::vector<Item> items;
        for (const Line &line : c.lines)
            items.push_back(line.item);
        EXPECT_EQ(WordImport::parse(c.text), items) << c.name;
    }
}

// Chats set Markdown dividers between groups of words; read as a bulleted list they left a word
// of stars behind.
TEST(WordImport, DividerLinesAreNoWords)
{
    using Line = WordImport::Line;
    // Both layouts below must give exactly these two selected lines, so a divider read as a word
    // would show up as an extra entry.
    const std::vector<Line> list{{noun(Article::die, "Pumpe"), true}, {bare("bremsen"), true}};
    struct Case {
        const char *name;
        std::string divider;
    };
    const std::vector<Case> cases = {
        {"stars", "***"},
        {"spaced stars", "* * *"},
        {"many stars, blanks around", "  *****\t"},
        {"dashes", "---"},
        {"spaced dashes", "- - -"},
        {"underscores", "___"},
        {"spaced underscores", "_ _ _"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WordImport::parseLines("- die Pumpe\n" + c.divider + "\n- bremsen"), list) << c.name;
        // Here dividers also stand at the very start and end. The verb keeps its empty article
        // cell, so both lines are rows with a separator and stay selected.
        EXPECT_EQ(WordImport::parseLines(c.divider + "\ndie | Pumpe\n" + c.divider + "\n | bremsen\n" + c.divider), list)
            << c.name << " between rows";
    }
}

TEST(WordImport, WindowsLineEndingsParseAlike)
{
    std::string crlf;
    // Puts a carriage return before each newline, leaving the rest of the table as it is.
    for (const char *p = kTableAnswer; *p; ++p) {
        if (*p == '\n')
            crlf += '\r';
        crlf += *p;
    }
    // Without this check two empty results would compare equal and the next line would prove
    // nothing.
    ASSERT_EQ(WordImport::parse(kTableAnswer).size(), 2u);
    EXPECT_EQ(WordImport::parse(crlf), WordImport::parse(kTableAnswer));
    EXPECT_TRUE(WordImport::parse("").empty());
}

TEST(WordImport, ItemsHashOverAllFields)
{
    const std::hash<Item> hash;
    const Item a = noun(Article::der, "Tisch", "Tische");
    Item b = a;
    EXPECT_EQ(hash(a), hash(b));
    // Clearing one optional field makes the items unequal. Their hashes are not compared, since
    // unequal items may share one; the set below has to tell them apart by equality in that case.
    b.plural.reset();
    EXPECT_NE(a, b);
    std::unordered_set<Item> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
}

// Pasted text can be anything: random fragments, broken UTF-8, answers cut off mid-character.
TEST(WordImport, ParserSurvivesArbitraryText)
{
    // Mixes what the parser reacts to: separators, bullets, list numbers in Latin, Persian and
    // Arabic digits, articles, header words, quotes and line ends. "\xFF" cannot occur in UTF-8,
    // and "\xC3" and "\xE2\x80" are characters missing their last byte.
    const std::vector<std::string> fragments = {
        "|", "||", " | ", "-", "–", "*", "**", "•", "·", "`", "```", ";", "\t", " ", "  ", "\n", "\r\n", "\r",
        "\u2028", "1.", "12)", "۳.", "٤)", "der", "DIE", "das ", "Tisch", "Wort", "article", "\"", "„", "“", ",",
        ".", ":", "!", "?", "'", "ü", "ß", "کتاب", "\u200C", "\xFF", "\xC3", "\xE2\x80", "\0", "x-ray", "🙂",
    };
    // Holds the rules for any input: parse does not throw, and a word is non-empty, trimmed, free
    // of pipes and newlines, no header word, and unique regardless of case. A fatal assertion
    // merely returns from this lambda, so callers must ask HasFatalFailure before going on.
    auto checkInvariants = [](const std::string &text) {
        std::vector<Item> items;
        ASSERT_NO_THROW(items = WordImport::parse(text));
        std::unordered_set<std::string> lowered;
        for (const auto &item : items) {
            ASSERT_FALSE(item.word.empty());
            EXPECT_EQ(item.word.find('|'), std::string::npos);
            EXPECT_EQ(item.word.find('\n'), std::string::npos);
            EXPECT_EQ(text::trim(item.word), item.word);
            const auto lower = text::toLower(item.word);
            EXPECT_TRUE(lower != "wort" && lower != "word" && lower != "artikel" && lower != "article");
            EXPECT_TRUE(lowered.insert(lower).second) << "duplicate " << item.word;
            // An empty cell has a single form, the unset optional; a field that is set must hold
            // text other than a lone dash.
            for (const auto *field : {&item.plural, &item.translation, &item.example, &item.exampleTranslation})
                if (*field) {
                    EXPECT_FALSE((*field)->empty());
                    EXPECT_NE(**field, "-");
                }
        }
    };

    // The fixed seed repeats the same texts from run to run. The standard leaves the algorithm of
    // uniform_int_distribution open, so another standard library may build different ones.
    std::mt19937 random(20240611);
    for (int round = 0; round < 2000; ++round) {
        // Both bounds are inclusive, hence size() - 1. A length of 0 gives an empty text, which
        // must pass as well.
        std::uniform_int_distribution<std::size_t> length(0, 40), pick(0, fragments.size() - 1);
        std::string text;
        for (std::size_t n = length(random); n > 0; --n)
            text += fragments[pick(random)];
        checkInvariants(text);
        // Stops at the first text with a fatal failure and prints it escaped, so that control
        // characters and broken bytes can be read. EXPECT failures are recorded without ending the
        // loop.
        if (HasFatalFailure())
            FAIL() << "input: " << ::testing::PrintToString(text);
    }

    const std::string answer = std::string(kTableAnswer) + "```\n• das Café | Cafés | کافه | Ich trinke Kaffee. |\n```";
    // Cuts count bytes, so some fall inside a character, such as between the two bytes of "Ü" in
    // the header. The range takes in both the empty text and the whole answer.
    for (std::size_t cut = 0; cut <= answer.size(); ++cut) {
        checkInvariants(answer.substr(0, cut));
        if (HasFatalFailure())
            FAIL() << "cut at " << cut;
    }
}
