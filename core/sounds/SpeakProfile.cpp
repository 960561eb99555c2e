/*
 * Holds the English and Persian topics as literal data and bundles, for each learning language, a
 * topic list with a spelling alphabet and sample texts. profile() turns a language code into one
 * of three shared objects, each built on first use. The topic lookups depend on that choice:
 * topicsIn() and topic() call topicsFor(), which calls profile(). German is the fallback there, so
 * a lookup has a list to search whatever code it is given. The German topics themselves come from
 * SoundTopics.
 */
#include "core/sounds/SpeakProfile.h"

#include <algorithm>

#include "core/sounds/SoundTopics.h"

namespace quendal {
namespace {

using C = SoundTopic::Category;

// The ids carry the prefix en-, which keeps them apart from the German ones;
// SoundTopics::explanation looks ids up in the German list, so a clash could matter there. The
// explanations are written in English and have no translations.
std::vector<SoundTopic> makeEnglishTopics()
{
    // Code that reads the pairs cannot assume that the two words differ in one sound only. In
    // en-v-w, visit stands beside window, one word for each sound, and in en-r both words contain
    // the r. The long and short vowel topics, en-i and en-u, are not assessable, like lang-kurz in
    // the German list; the other five are.
    return {
        {
            "en-th", C::consonants, "th", "think – sink, three – tree",
            "Put the tip of the tongue lightly between the teeth and let the air flow. If th becomes s or t, the "
            "tongue stays behind the teeth. In this and that the same place is used with voice.",
            {{"think", "sink"}, {"thin", "sin"}, {"thing", "sing"}, {"path", "pass"}, {"three", "tree"},
             {"both", "boat"}},
            true,
        },
        {
            "en-v-w", C::consonants, "v and w", "vet – wet",
            "For v the upper teeth touch the lower lip (like f, but with voice). For w the lips are rounded and "
            "do not touch the teeth, as if starting to whistle.",
            {{"vet", "wet"}, {"visit", "window"}, {"voice", "water"}, {"value", "wall"}, {"village", "winter"},
             {"view", "wife"}},
            true,
        },
        {
            "en-i", C::vowels, "ship and sheep", "sit – seat",
            "Short i is relaxed and short, the mouth slightly open. Long ee is tense and longer, the lips spread "
            "as in a smile. Listen to the pair and copy the length.",
            {{"ship", "sheep"}, {"sit", "seat"}, {"live", "leave"}, {"fill", "feel"}, {"bit", "beat"},
             {"hit", "heat"}},
            false,
        },
        {
            "en-ae-e", C::vowels, "bad and bed", "man – men",
            "For the a in bad the jaw drops further and the mouth is wide open; the e in bed is shorter and more "
            "closed, like the German e in Bett.",
            {{"bad", "bed"}, {"man", "men"}, {"sad", "said"}, {"pan", "pen"}, {"had", "head"}, {"bag", "beg"}},
            true,
        },
        {
            "en-j", C::consonants, "y and j", "yes – jet",
            "English y is the soft sound of German j (yes, you). The letter j is a hard sound like dsch (jet, "
            "job): tongue against the ridge behind the teeth, then release.",
            {{"yes", "jet"}, {"year", "jam"}, {"yet", "juice"}, {"young", "job"}, {"yellow", "journey"},
             {"you", "jump"}},
            true,
        },
        {
            "en-u", C::vowels, "full and fool", "pull – pool",
            "Short u (full, book) is relaxed with loose lips. Long oo (fool, food) is longer, the lips rounded "
            "and pushed forward.",
            {{"full", "fool"}, {"pull", "pool"}, {"look", "food"}, {"foot", "boot"}, {"book", "goose"},
             {"good", "cool"}},
            false,
        },
        {
            "en-r", C::consonants, "r", "red, right, around",
            "The English r is made without any rolling or friction: the tongue curls slightly back and does not "
            "touch anything, the lips are a little rounded. Before a consonant or at the end (car, world) it "
            "colours the vowel.",
            {{"red", "right"}, {"river", "really"}, {"around", "room"}, {"free", "green"}, {"sorry", "rather"},
             {"car", "work"}},
            true,
        },
    };
}

// Explanations are in English here too, while the words are in Persian script. An editor may
// display a pair from right to left; what counts is the order in the string data, where the first
// literal is a and the second b.
std::vector<SoundTopic> makePersianTopics()
{
    return {
        {
            "fa-q", C::consonants, "ق / غ (gh) and ک (k)", "قهوه – کتاب",
            "gh (ق and غ) is made far back, where the tongue touches the soft palate near the throat, with voice. "
            "k is further forward and without voice. Both letters ق and غ sound the same in Iran.",
            {{"قهوه", "کتاب"}, {"غذا", "کار"}, {"باغ", "کوچک"}, {"آقا", "کیف"}, {"قیمت", "کم"}, {"دقیقه", "کلید"}},
            true,
        },
        {
            "fa-kh", C::consonants, "خ (kh) and ه (h)", "خوب – هوا",
            "kh is the rough sound of German ach or Spanish j: the back of the tongue almost closes the throat. h "
            "is only breath, as in hello.",
            {{"خوب", "هوا"}, {"خانه", "هفته"}, {"خیلی", "هتل"}, {"خواهر", "همه"}, {"خسته", "هزار"}, {"آخر", "هم"}},
            true,
        },
        {
            "fa-ein", C::consonants, "ع and ء (glottal stop)", "ساعت – بعد",
            "A short catch in the throat, like the pause in uh-oh. Inside a word it separates the vowels (sâ-at); "
            "before a consonant it makes the vowel a little longer (ba'd).",
            {{"ساعت", "بعد"}, {"معلم", "عصر"}, {"جمعه", "عینک"}, {"معنی", "دعوت"}, {"طبیعت", "سعی"},
             {"تعطیل", "علم"}},
            true,
        },
        {
            "fa-zh", C::consonants, "ژ (zh)", "ژاپن, گاراژ",
            "zh is the sound in French journal or English measure: like sh, but with voice. Not j (dsch) and not "
            "z.",
            {{"ژاپن", "ژاکت"}, {"گاراژ", "ویژه"}, {"اژدها", "ژله"}, {"پژوهش", "رژیم"}, {"ماساژ", "واژه"},
             {"نژاد", "پروژه"}},
            true,
        },
        {
            "fa-aa", C::vowels, "Long â and short a", "بار – بر",
            "â (آ, as in bâr) is long and deep, the mouth open and the lips slightly rounded, like the a in "
            "British father. Short a (as in bar) is brief and open, between a and e. The length changes the "
            "meaning.",
            {{"بار", "بر"}, {"کار", "کر"}, {"باد", "بد"}, {"دار", "در"}, {"ماه", "مه"}, {"سال", "سل"}},
            true,
        },
        {
            "fa-stress", C::prosody, "Word stress", "keTÂB, madreSE",
            "Persian words are stressed on the last syllable (ketÂB, madreSE, bimârestÂN). Endings such as the "
            "plural -hâ and the ezafe -e keep the stress at the end; the verb prefix mi- and the negation na- "
            "take it instead.",
            {{"کتاب", "مدرسه"}, {"بیمارستان", "دانشگاه"}, {"خانه\u200Cها", "دوست"}, {"خواهر", "معلم"}},
            false,
        },
    };
}

} // namespace

// Takes its topics from SoundTopics::all(), so a change to the German list there reaches this
// profile as well.
const SpeakProfile &SpeakProfile::german()
{
    // The sample texts follow one pattern in all three profiles: five single words, then a whole
    // sentence.
    static const SpeakProfile profile{
        "de",
        SoundTopics::all(),
        SpellingAlphabet::Kind::germanLegacy,
        {"Mütter", "Küste", "schön", "Brüder", "nicht", "Ich möchte einen Kaffee."},
        "u and ü, i and ü, o and ö, ich and ach, ei and ie …",
    };
    return profile;
}

const SpeakProfile &SpeakProfile::english()
{
    static const SpeakProfile profile{
        "en",
        makeEnglishTopics(),
        SpellingAlphabet::Kind::nato,
        {"think", "sheep", "very", "bad", "yellow", "I would like a coffee, please."},
        "th, v and w, ship and sheep, bad and bed, yes and jet …",
    };
    return profile;
}

// The only profile without a spelling alphabet.
const SpeakProfile &SpeakProfile::persian()
{
    static const SpeakProfile profile{
        "fa",
        makePersianTopics(),
        std::nullopt,
        {"قهوه", "خوب", "ساعت", "ژاپن", "بار", "من یک قهوه می\u200Cخواهم."},
        "ق and غ, خ, ع, ژ, long and short a …",
    };
    return profile;
}

// Codes are compared exactly and in lower case: "en" gives English, but "EN" or "en-GB" falls
// through to German, as does any code without a profile. Adding a language takes a further test
// here besides its profile.
const SpeakProfile &SpeakProfile::profile(std::string_view language)
{
    if (language == "en")
        return english();
    if (language == "fa")
        return persian();
    return german();
}

// Returns a reference to the list of a shared profile, so it outlives the call; the language text
// is needed only during it.
const std::vector<SoundTopic> &SpeakProfile::topicsFor(std::string_view language)
{
    return profile(language).topics;
}

// Copies the matches in list order. With "en", vowels gives en-i, en-ae-e and en-u, while prosody
// gives an empty vector because the English list has no such topic.
std::vector<SoundTopic> SpeakProfile::topicsIn(SoundTopic::Category category, std::string_view language)
{
    const auto &list = topicsFor(language);
    std::vector<SoundTopic> out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out),
                 [category](const SoundTopic &t) { return t.category == category; });
    return out;
}

// The id is searched in one language's list only: en-th is found with "en", but gives nullopt with
// "de" or with a code that falls back to German.
std::optional<SoundTopic> SpeakProfile::topic(std::string_view id, std::string_view language)
{
    const auto &list = topicsFor(language);
    const auto it = std::find_if(list.begin(), list.end(), [id](const SoundTopic &t) { return t.id == id; });
    if (it == list.end())
        return std::nullopt;
    // A copy, independent of the profile's list.
    return *it;
}

} // namespace quendal
