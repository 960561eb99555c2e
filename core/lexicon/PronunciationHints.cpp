/*
 * Maps a pair of sounds, the expected one and the one heard, to a sentence of advice by searching
 * a fixed table chosen by language code. A request first picks the table, then scans it for the
 * pair as given, and scans it again with both labels canonically composed if the first pass found
 * nothing. The tables are constexpr arrays of views into string literals, so no state changes
 * between calls, calls can come in any order, and the spans handed out stay valid for the whole
 * run.
 */
#include "core/lexicon/PronunciationHints.h"

#include <array>

#include "core/text/UnicodeText.h"

namespace quendal::PronunciationHints {
namespace {

// Shared by the rows for ç and x heard as ʃ: German writes both expected sounds as ch, so one
// correction serves either. Rewording it changes both rows and, as the texts double as catalog
// keys, also the key the screens look up.
constexpr std::string_view kChAsSch = "Sounded like sch. For ch the lips stay relaxed and the tongue does not touch the palate.";
constexpr std::string_view kAClosed = "Sounded closed. For a open the mouth wide.";

// Each row reads expected, heard, text, and the direction matters: y heard as u asks for the
// tongue to stay forward, while u heard as y asks for it to go back. The array size is written
// out, so a new row needs the count raised: too many rows fail to compile, and too few leave rows
// with empty labels and empty text at the end. Labels are compared byte by byte and have to be
// stored in composed form, because the second search in hint() looks for composed labels only.
constexpr std::array<Hint, 27> kGermanHints{{
    {"y", "u", "Sounded like u. For ü keep the tongue forward as for i, but round the lips."},
    {"y", "i", "Sounded like i. For ü keep the tongue as for i, but round and push the lips forward."},
    {"u", "y", "Sounded like ü. For u pull the tongue back and keep the lips round."},
    {"i", "y", "Sounded like ü. For i spread the lips wide, no rounding."},
    {"ø", "o", "Sounded like o. For ö bring the tongue forward as for e while keeping the lips round."},
    {"ø", "e", "Sounded like e. For ö keep the tongue as for e and round the lips."},
    {"ø", "a", "Sounded like a. For ö open the mouth less, tongue forward as for e, lips rounded."},
    {"y", "a", "Sounded like a. For ü close the mouth almost like for i and round the lips."},
    {"o", "a", "Sounded like a. For o open the mouth less and round the lips."},
    {"u", "a", "Sounded like a. For u close the mouth, lips rounded, tongue back."},
    {"e", "a", "Sounded like a. For e open the mouth less, tongue forward."},
    {"i", "a", "Sounded like a. For i close the mouth almost fully, tongue high and forward, lips spread."},
    {"o", "ø", "Sounded like ö. For o pull the tongue back and keep the lips round."},
    {"e", "ø", "Sounded like ö. For e spread the lips, no rounding."},
    {"ç", "x", "Sounded like the ach sound. After i, e, ä, ö, ü and consonants, ch is spoken at the front, like a whispered j."},
    {"x", "ç", "Sounded like the ich sound. After a, o, u and au, ch is spoken at the back of the throat."},
    {"ç", "ʃ", kChAsSch},
    {"x", "ʃ", kChAsSch},
    {"ʃ", "s", "Sounded like s. For sch round the lips slightly and pull the tongue back."},
    {"s", "ʃ", "Sounded like sch. For s keep the tongue tip near the teeth and the lips spread."},
    {"a", "e", kAClosed},
    {"a", "\u0250", kAClosed},
    {"i", "e", "Sounded like e. For i raise the tongue higher and spread the lips."},
    {"e", "i", "Sounded like i. For e lower the tongue a little."},
    {"ts", "s", "Sounded like s. z is spoken as t + s in one quick movement."},
    {"v", "f", "Sounded like f. w in German is voiced: let the vocal cords vibrate."},
    {"z", "s", "Sounded voiceless. s before a vowel is voiced in standard German, like a buzzing z."},
}};

// English: the sounds learners most often replace, named by the labels the result screens
// show for English (th (think), sh, a (bad) …).
constexpr std::array<Hint, 39> kEnglishHints{{
    {"θ", "s", "Sounded like s. For th (think) rest the tongue tip lightly between the teeth and blow."},
    {"θ", "t", "Sounded like t. For th (think) the tongue tip rests between the teeth and the air flows on, without a stop."},
    {"θ", "f", "Sounded like f. For th (think) the tongue tip touches the upper teeth; the lower lip stays away."},
    {"ð", "d", "Sounded like d. For th (this) rest the tongue tip between the teeth and let the voice buzz, without a stop."},
    {"ð", "z", "Sounded like z. For th (this) put the tongue tip between the teeth, with the voice on."},
    {"ð", "θ", "Sounded voiceless. The th of this, that and the is voiced: let the vocal cords vibrate."},
    {"ð", "v", "Sounded like v. For th (this) the tongue tip, not the lower lip, touches the upper teeth."},
    {"v", "w", "Sounded like w. For v the upper teeth touch the lower lip; the lips are not rounded."},
    {"v", "f", "Sounded like f. English v is voiced, at the end of a word too: let the vocal cords vibrate."},
    {"v", "b", "Sounded like b. For v the lips do not close: upper teeth on the lower lip, and the air flows."},
    {"w", "v", "Sounded like v. For w round the lips as for oo and open them into the next sound; the teeth stay off the lip."},
    {"ʃ", "s", "Sounded like s. For sh round the lips a little and pull the tongue tip back from the teeth."},
    {"s", "ʃ", "Sounded like sh. For s keep the tongue tip just behind the upper teeth and the lips spread."},
    {"s", "θ", "Sounded like th (think). For s the tongue tip stays behind the teeth."},
    {"z", "s", "Sounded like s. English z, and the s of is, was and dogs, is voiced, at the end of a word too: let it buzz."},
    {"tʃ", "ʃ", "Sounded like sh. For ch start with a t: the tongue touches the ridge behind the upper teeth, then lets go."},
    {"dʒ", "j", "Sounded like y. For j (jam) press the tongue against the ridge behind the upper teeth and let go with the voice on."},
    {"dʒ", "tʃ", "Sounded like ch. j (jam) is voiced, at the end of a word too (age, bridge): let the vocal cords vibrate."},
    {"dʒ", "ʒ", "Sounded too soft. For j (jam) start with a d: the tongue touches behind the upper teeth before the buzz."},
    {"ʒ", "ʃ", "Sounded like sh. The s of measure and usual is voiced: let the vocal cords vibrate."},
    {"d", "t", "Sounded like t. English d stays voiced at the end of a word too (bad, not bat): let the voice run into it."},
    {"b", "p", "Sounded like p. English b stays voiced at the end of a word too (cab, not cap)."},
    {"g", "k", "Sounded like k. English g stays voiced at the end of a word too (bag, not back)."},
    {"ŋ", "n", "Sounded like n. For ng (sing) raise the back of the tongue to the soft palate; no g follows."},
    {"ŋ", "g", "Sounded like g. For ng (sing) the air goes out through the nose; the tongue does not let go into a g."},
    {"r", "l", "Sounded like l. For English r the tongue tip curls up and back and touches nothing; the lips round a little."},
    {"l", "r", "Sounded like r. For l the tongue tip touches the ridge behind the upper teeth."},
    {"æ", "e", "Sounded like e (bed). For a (bad) drop the jaw further and spread the lips: the mouth opens wide."},
    {"æ", "a", "Sounded like the a of father. For a (bad) keep the tongue forward and flat, the jaw low, the lips spread."},
    {"e", "æ", "Sounded like a (bad). For e (bed) raise the jaw a little: the mouth opens less."},
    {"e", "i", "Sounded like i. For e (bed) lower the tongue a little and open the mouth more."},
    {"i", "e", "Sounded like e (bed). For i (sit, seat) raise the tongue higher and spread the lips."},
    {"\u0250", "a", "Sounded like the a of father. For the u of cup the jaw is only half open and the tongue rests in the middle: short and relaxed."},
    {"\u0250", "o", "Sounded like o. For the u of cup the lips stay relaxed, not rounded."},
    {"\u0250", "æ", "Sounded like a (bad). For the u of cup the tongue rests in the middle and the jaw drops less."},
    {"eɪ", "e", "Sounded like e (bed). For the a of day glide from e to a short i."},
    {"oʊ", "o", "Sounded like a plain o. For the o of go glide towards oo, the lips rounding more."},
    {"aɪ", "a", "Sounded like a. For the i of time glide from a to a short i."},
    {"u", "o", "Sounded like o. For oo (food) close the mouth more and round the lips."},
}};

// Persian: its own sounds, named by their letters and the result screens' Persian labels.
constexpr std::array<Hint, 28> kPersianHints{{
    {"q", "g", "Sounded like g. For gh (ق / غ) the back of the tongue goes further back, towards the throat."},
    {"q", "k", "Sounded like k. gh (ق / غ) is voiced and made further back, near the throat."},
    {"q", "x", "Sounded like kh (خ). gh (ق / غ) is voiced: let the vocal cords vibrate."},
    {"x", "k", "Sounded like k. For kh (خ) the tongue does not close: the air rubs through at the back of the mouth."},
    {"x", "h", "Sounded like h (ه). For kh (خ) raise the back of the tongue towards the soft palate so the air rubs audibly."},
    {"x", "q", "Sounded voiced. kh (خ) is voiceless: only the breath rubs at the back of the mouth."},
    {"h", "x", "Sounded like kh (خ). For h (ه) the air flows freely from the throat; the tongue stays low."},
    {"\u0294", "h", "Sounded like h (ه). For ع / hamze close the throat for a moment and open it again, without breath."},
    {"\u0251", "a", "Sounded like short a. For long â (آ) open the mouth wide, pull the tongue back and round the lips slightly."},
    {"\u0251", "o", "Sounded like o. For long â (آ) open the mouth wider; the lips round only slightly."},
    {"a", "\u0251", "Sounded like long â. For short a keep the tongue forward and the lips spread."},
    {"a", "e", "Sounded like e. For short a open the mouth wider, tongue low and forward."},
    {"e", "a", "Sounded like short a. For e open the mouth less, tongue forward."},
    {"e", "i", "Sounded like i. For e lower the tongue a little."},
    {"i", "e", "Sounded like e. For i raise the tongue higher and spread the lips."},
    {"o", "u", "Sounded like u. For o open the mouth a little more."},
    {"u", "o", "Sounded like o. For u close the mouth more and round the lips."},
    {"o", "\u0251", "Sounded like long â. For o round the lips more and open the mouth less."},
    {"tʃ", "ʃ", "Sounded like ش. For چ start with a t: the tongue touches behind the upper teeth, then lets go."},
    {"dʒ", "ʒ", "Sounded like zh (ژ). For ج start with a d: the tongue touches behind the upper teeth before the buzz."},
    {"dʒ", "j", "Sounded like ی. For ج press the tongue against the ridge behind the upper teeth and let go with the voice on."},
    {"ʒ", "ʃ", "Sounded like ش. zh (ژ) is voiced: let the vocal cords vibrate."},
    {"ʒ", "z", "Sounded like ز. For zh (ژ) pull the tongue back and round the lips slightly."},
    {"ʒ", "dʒ", "Sounded like ج. For zh (ژ) the tongue does not touch: the air rubs through with the voice on."},
    {"z", "s", "Sounded like س. ز, ذ, ض and ظ are voiced: let the vocal cords vibrate."},
    {"v", "w", "Sounded like w. For و (v) the upper teeth touch the lower lip; the lips are not rounded."},
    {"v", "f", "Sounded like ف. و (v) is voiced: let the vocal cords vibrate."},
    {"r", "l", "Sounded like l. For ر the tongue tip taps once on the ridge behind the upper teeth."},
}};

// Picks by exact, case-sensitive comparison: "en-US", "EN" and an empty code all end at the German
// table, so a caller has to pass the bare lower-case code. The arrays differ in length (27, 39 and
// 28 rows); a span gives them one return type without copying a row.
std::span<const Hint> tableOf(std::string_view language)
{
    if (language == "en")
        return kEnglishHints;
    if (language == "fa")
        return kPersianHints;
    // The fallback is a full table, so the span is never empty and callers need no check for an
    // unknown language.
    return kGermanHints;
}

// Linear scan that returns the first row where both labels match, or null. The pointer leads into
// the static array behind the span, not into the span itself, so it outlives the `hints` argument
// and the strings it was compared with.
const Hint *find(std::span<const Hint> hints, std::string_view expected, std::string_view heard)
{
    for (const auto &h : hints)
        if (h.expected == expected && h.heard == heard)
            return &h;
    return nullptr;
}

} // namespace

// Makes the same choice as hint(), so a listing of a language's rows and a lookup in that language
// cannot disagree.
std::span<const Hint> table(std::string_view language) { return tableOf(language); }

// The pair v, f shows why the language is needed: the German row speaks of w, the English one of v
// and the Persian one of و. θ heard as s has advice under "en" but gives none under "de", since no
// other table is tried. A sound heard correctly also gives none, as no row pairs a label with
// itself.
std::optional<std::string> hint(std::string_view expected, std::string_view heard, std::string_view language)
{
    const auto hints = tableOf(language);
    const Hint *h = find(hints, expected, heard);
    // A hit on the labels as given skips the composing and its two strings. A pair without a row
    // is scanned for twice.
    if (!h) {
        // Both labels are composed, since either may arrive decomposed: c followed by the
        // combining cedilla U+0327 becomes the single character ç, which can then equal a composed
        // table label byte for byte. Composing only one would still miss a pair whose other label
        // is decomposed.
        const std::string e = text::nfc(expected), r = text::nfc(heard);
        h = find(hints, e, r);
    }
    if (!h)
        return std::nullopt;
    // The caller gets its own copy of the static text, still in English and so still usable as a
    // catalog key.
    return std::string(h->text);
}

} // namespace quendal::PronunciationHints
