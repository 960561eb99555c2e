/*
 * Holds the German pronunciation topics as literal data and answers lookups on them. The list is
 * built on the first call of all() and then shared; topic() and topics() read it through all() and
 * hand out copies. English explanations sit in a separate table keyed by topic id, and
 * explanation() joins the two, falling back to the text the topic itself carries. The id ties list
 * and table together, so renaming a topic means changing both.
 */
#include "core/sounds/SoundTopics.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace quendal::SoundTopics {
namespace {

using C = SoundTopic::Category;

// Values are given by position, in the order SoundTopic declares its fields. The id and the three
// texts are all strings, so two of them swapped would still compile. The order of the topics here
// is the order in which all() and topics() return them, and the order of the pairs decides that of
// words().
std::vector<SoundTopic> makeGermanTopics()
{
    // Adjacent literals are joined as they stand, so a piece that continues on the next line ends
    // in its own space. The last value is assessable: true for u-ue, i-ue, o-oe, ich-ach and
    // ei-ie, false for the rest. A word may occur in two pairs: Nacht does in ich-ach, so words()
    // makes nine words of its five pairs.
    return {
        {
            "u-ue", C::vowels, "u und ü", "Mutter – Mütter",
            "Für ü den Mund wie für i formen (Zunge vorn, oben), aber die Lippen rund wie bei u spitzen. Für u "
            "bleibt die Zunge hinten. Fehlt ü in der Erstsprache, wird daraus meist u oder i.",
            {{"Mutter", "Mütter"}, {"Bruder", "Brüder"}, {"Kuchen", "Küche"}, {"Fuß", "Füße"}, {"Zug", "Züge"},
             {"Hut", "Hüte"}},
            true,
        },
        {
            "i-ue", C::vowels, "i und ü", "Kiste – Küste",
            "Gleiche Zungenstellung, anderer Mund: bei i sind die Lippen breit, bei ü rund und gespitzt. Vor dem "
            "Spiegel sieht man den Unterschied.",
            {{"Kiste", "Küste"}, {"Tier", "Tür"}, {"Biene", "Bühne"}, {"vier", "für"}, {"liegen", "lügen"}},
            true,
        },
        {
            "o-oe", C::vowels, "o und ö", "schon – schön",
            "Für ö die Zunge wie für e nach vorn, die Lippen aber rund wie bei o. Ohne Lippenrundung klingt es "
            "wie e, ohne Zunge vorn wie o.",
            {{"schon", "schön"}, {"Ofen", "Öfen"}, {"Sohn", "Söhne"}, {"Ton", "Töne"}, {"Boden", "Böden"}},
            true,
        },
        {
            "e-ae", C::vowels, "e und ä", "Beeren – Bären",
            "Langes ä ist offener: der Mund geht weiter auf als bei langem e. In vielen Regionen fallen beide "
            "zusammen; das gilt in der Standardlautung als zulässig. Hier geht es nur um Hörbarkeit, nicht um "
            "richtig oder falsch.",
            {{"Beeren", "Bären"}, {"Ehre", "Ähre"}, {"Seele", "Säle"}},
            false,
        },
        {
            "lang-kurz", C::vowels, "Lange und kurze Vokale", "Stadt – Staat",
            "Lange Vokale sind gespannt und dauern deutlich länger; kurze sind lockerer und der folgende "
            "Konsonant kommt schnell. Die Länge entscheidet oft über die Bedeutung.",
            {{"Stadt", "Staat"}, {"Hütte", "Hüte"}, {"offen", "Ofen"}, {"Bett", "Beet"}, {"Ratte", "rate"},
             {"still", "Stil"}},
            false,
        },
        {
            "ich-ach", C::consonants, "Ich-Laut und Ach-Laut", "nicht – Nacht",
            "Nach i, e, ä, ö, ü, ei, eu und nach l, n, r wird ch vorn gesprochen (wie ein geflüstertes j). Nach "
            "a, o, u, au wird es hinten im Rachen gesprochen. Beides ist dasselbe Schriftzeichen, aber zwei "
            "Laute.",
            {{"nicht", "Nacht"}, {"Bücher", "Buch"}, {"Nächte", "Nacht"}, {"Löcher", "Loch"}, {"ich", "ach"}},
            true,
        },
        {
            "ei-ie", C::vowels, "ei und ie", "Wein – Wien",
            "ei ist ein Gleitlaut von a nach i, ie ein langes geschlossenes i. Lerner mit englischer "
            "Lesegewohnheit vertauschen die Schreibweisen.",
            {{"Wein", "Wien"}, {"Leid", "Lied"}, {"Beine", "Biene"}, {"Zeit", "zieht"}, {"reisen", "Riesen"}},
            true,
        },
        {
            "r", C::consonants, "R am Wortende", "Mutter, Lehrer, hier",
            "Am Wort- oder Silbenende (Tor, Uhr) und in der Endung -er wird r zu einem kurzen a-ähnlichen Laut "
            "(Mutter klingt wie „Mutta“); vor einem Vokal (Tore, Uhren) wird es als Konsonant gesprochen. "
            "Gerolltes Zungen-r, Zäpfchen-r und Reibe-r sind alle Standard; keine Variante ist falsch.",
            {{"Tor", "Tore"}, {"Uhr", "Uhren"}, {"Lehrer", "lehren"}, {"Tür", "Türen"}, {"Mutter", "Mütter"}},
            false,
        },
        {
            "cluster", C::consonants, "Konsonantenhäufungen", "Strumpf, Herbst, du sprichst",
            "Mehrere Konsonanten folgen ohne Vokal dazwischen. Nicht jeden einzeln mit einem kleinen e verbinden "
            "(„Sch-t-rumpf“), sondern fließend. Langsam beginnen, dann schneller werden.",
            {{"Strumpf", "Strümpfe"}, {"Herbst", "Herbste"}, {"sprichst", "sprichst du"}, {"Angstschweiß", "Angst"}},
            false,
        },
        {
            "stress", C::prosody, "Wortbetonung", "ÜBERsetzen – überSETZen",
            "Deutsch betont meist die erste Silbe des Stammes, Vorsilben wie be-, ge-, er-, ver- bleiben "
            "unbetont. Trennbare Vorsilben (an-, auf-, um-) tragen die Betonung. Betonung wird in dieser Fassung "
            "nur hörbar gemacht, nicht bewertet.",
            {{"übersetzen (Fähre)", "übersetzen (Sprache)"}, {"umfahren (ausweichen)", "umfahren (überfahren)"},
             {"Kaffee", "Café"}},
            false,
        },
    };
}

// The German topics' explanations in English, by topic id.
constexpr std::pair<std::string_view, std::string_view> kEnglishExplanations[] = {
    {"u-ue", "For ü, shape the tongue as for i (forward and high), but round the lips and push them forward as "
             "for u. For u the tongue stays back. Where the first language has no ü, it mostly turns into u or i."},
    {"i-ue", "The same tongue position, a different mouth: for i the lips are spread, for ü they are rounded and "
             "pushed forward. In a mirror you can see the difference."},
    {"o-oe", "For ö, bring the tongue forward as for e, but keep the lips round as for o. Without rounded lips it "
             "sounds like e, without the tongue forward like o."},
    {"e-ae", "Long ä is more open: the mouth opens wider than for long e. In many regions the two sound alike, "
             "which standard pronunciation accepts. This topic is only about hearing the difference, not about "
             "right or wrong."},
    {"lang-kurz", "Long vowels are tense and last clearly longer; short ones are laxer and the next consonant "
                  "follows quickly. The length often decides the meaning."},
    {"ich-ach", "After i, e, ä, ö, ü, ei, eu and after l, n, r, ch is said at the front (like a whispered j). After "
                "a, o, u, au it is said at the back of the throat. One spelling, two sounds."},
    {"ei-ie", "ei glides from a to i, ie is a long closed i. Learners used to reading English tend to swap the two "
              "spellings."},
    {"r", "At the end of a word or syllable (Tor, Uhr) and in the ending -er, r becomes a short a-like sound "
          "(Mutter sounds like “Mutta”); before a vowel (Tore, Uhren) it is said as a consonant. A rolled tongue "
          "r, a uvular r and a rubbed r are all standard; none of them is wrong."},
    {"cluster", "Several consonants follow each other without a vowel between them. Do not join them with little "
                "e sounds (“Sch-t-rumpf”), say them in one flow. Start slowly, then speed up."},
    {"stress", "German mostly stresses the first syllable of the stem; prefixes such as be-, ge-, er-, ver- stay "
               "unstressed. Separable prefixes (an-, auf-, um-) carry the stress. In this version stress is only "
               "made audible, not judged."},
};

} // namespace

// The reference stays valid until static objects are destroyed at program exit, so callers may
// keep pointers to topics in the list.
const std::vector<SoundTopic> &all()
{
    // Initialised by the first call; C++ makes other threads that arrive meanwhile wait for it.
    // Being local, the list is also ready when another static object asks for it during its own
    // initialisation, as the German SpeakProfile does.
    static const std::vector<SoundTopic> list = makeGermanTopics();
    return list;
}

// Looks only in the German list, so an id such as en-th gives nullopt here; SpeakProfile::topic
// searches the list of a given language. The comparison is case-sensitive.
std::optional<SoundTopic> topic(std::string_view id)
{
    const auto &list = all();
    const auto it = std::find_if(list.begin(), list.end(), [id](const SoundTopic &t) { return t.id == id; });
    if (it == list.end())
        return std::nullopt;
    // The optional holds a copy, so changing it does not touch the shared list.
    return *it;
}

// Consonants, for example, gives ich-ach, r and cluster; prosody gives stress alone.
std::vector<SoundTopic> topics(SoundTopic::Category category)
{
    std::vector<SoundTopic> out;
    // Both iterators come from the same vector only because all() returns a reference. Were it to
    // return by value, begin and end would belong to two different lists.
    std::copy_if(all().begin(), all().end(), std::back_inserter(out),
                 [category](const SoundTopic &t) { return t.category == category; });
    return out;
}

// The translation is used when the interface language is exactly "en", the id is in the German
// list and the topic's text equals the German one there. A topic with the id r but its own wording
// keeps that wording, because the translation would not match it. For en-th the lookup finds
// nothing and the topic's own text comes back.
std::string explanation(const SoundTopic &topic, std::string_view interfaceLanguage)
{
    // Only a topic of the German list as it stands has the German list's translations.
    const std::optional<SoundTopic> german = SoundTopics::topic(topic.id);
    // The test of german has to come before the dereference, as an unknown id leaves it empty. The
    // text is compared with the current list, so rewording a German explanation does not switch
    // its translation off; the entry in the table has to be reworded with it.
    if (interfaceLanguage == "en" && german && german->explanation == topic.explanation)
        for (const auto &[id, text] : kEnglishExplanations)
            if (id == topic.id)
                return std::string(text);
    // Also reached when a German topic has no entry in the table: a newly added one shows its
    // German text until it gets a translation.
    return topic.explanation;
}

} // namespace quendal::SoundTopics
