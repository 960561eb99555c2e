/*
 * Builds Persian course content in memory, so that screen tests can hand it straight to the
 * exercise models without reading course files. Two small builders fill the choice and true/false
 * cards, and the other functions set the fields of one card, dialog or listening text directly.
 * The topic function takes whatever cards a test gives it and puts the same rule in front of them.
 * Each function returns a fresh value, so a test can change its copy without touching another's.
 * Tests look up screen items by position and pick options by index, so the order of lines, pieces
 * and options matters.
 */
#pragma once
// Persian course content for the right-to-left screen tests, taken from the Persian course's
// texts: the را topic (its rule, six choice cards, pronoun, order, true/false and compare cards),
// true/false cards of the ezafe and negation topics, the start of the classmate dialog and the
// start of Maria's listening text.
#include <string>
#include <vector>

#include "core/content/Dialog.h"
#include "core/content/GrammarTopic.h"
#include "core/content/ListeningText.h"

namespace quendal::testing::persian {

// The answer is a zero-based index into options, and full is the text with that option in place of
// the gap. For ra-2 the answer 1 takes the second of three options, «را». Nothing checks that the
// three agree, so change them together.
inline GrammarCard choose(std::string id, std::string text, std::vector<std::string> options, std::int64_t answer,
                          std::string full, std::string why)
{
    GrammarCard card;
    card.id = std::move(id);
    card.type = GrammarCardKind::choose;
    card.text = std::move(text);
    card.options = std::move(options);
    card.answer = answer;
    card.full = std::move(full);
    card.why = std::move(why);
    return card;
}

// The presence of a fix decides which kind of card this is: with one, the statement is marked
// wrong and the fix stored. Without one, correct is left at the default of GrammarCard, which the
// true cards therefore rely on.
inline GrammarCard trueFalse(std::string id, std::string text, std::optional<std::string> fix, std::string why)
{
    GrammarCard card;
    card.id = std::move(id);
    card.type = GrammarCardKind::truefalse;
    card.text = std::move(text);
    if (fix) {
        card.correct = false;
        card.fix = std::move(fix);
    }
    card.why = std::move(why);
    return card;
}

// The right option sits at index 0 in ra-1, ra-3 and ra-4, at 1 in ra-2 and ra-5, and at 2 in
// ra-6. The right-to-left grammar test picks 1 on the first card to get a wrong answer and its
// correction, so keep «را» first there. In ra-3 the options are whole phrases that differ in where
// «را» stands.
inline std::vector<GrammarCard> raChoiceCards()
{
    return {
        choose("ra-1", "من این کفش‌ها ___ می‌خرم.", {"را", "به", "از"}, 0, "من این کفش‌ها را می‌خرم.",
               "«این کفش‌ها» مشخص است، پس «را»."),
        choose("ra-2", "سارا پیراهن سفیدش ___ می‌پوشد.", {"از", "را", "با"}, 1, "سارا پیراهن سفیدش را می‌پوشد.",
               "پیراهن او مشخص است، پس «را»."),
        choose("ra-3", "من ___ می‌خواهم.", {"کیف سیاه را", "کیف را سیاه", "را کیف سیاه"}, 0, "من کیف سیاه را می‌خواهم.",
               "«را» بعد از همه‌ی کلمه‌ها می‌آید: کیف سیاه را."),
        choose("ra-4", "مریم رنگ سبز ___ دوست دارد.", {"را", "که", "به"}, 0, "مریم رنگ سبز را دوست دارد.",
               "رنگ سبز مشخص است، پس «را»."),
        choose("ra-5", "تو علی ___ می‌شناسی؟", {"به", "را", "از"}, 1, "تو علی را می‌شناسی؟",
               "اسم آدم مشخص است: علی را."),
        choose("ra-6", "من آن کلاه قرمز ___ برای مادرم می‌خرم.", {"به", "برای", "را"}, 2,
               "من آن کلاه قرمز را برای مادرم می‌خرم.", "«آن کلاه قرمز» مشخص است، پس «را»."),
    };
}

// Six true/false cards, the even ones wrong with their fix.
inline std::vector<GrammarCard> trueFalseCards()
{
    // Even is meant by index from zero: 0, 2 and 4 are wrong, and their ids are tf-1, tf-3 and
    // tf-5. The grammar screen test takes index 0 as its wrong statement.
    return {
        trueFalse("tf-1", "من این کلاه می‌خرم.", "من این کلاه را می‌خرم.", "«این کلاه» مشخص است و «را» لازم دارد."),
        trueFalse("tf-2", "سارا کفش جدیدش را می‌پوشد.", std::nullopt, "کفش او مشخص است و «را» دارد."),
        trueFalse("tf-3", "خانه ما در خیابان آزادی است.", "خانه‌ی ما در خیابان آزادی است.",
                  "بعد از «ه» آخر، «ی» می‌نویسیم: خانه‌ی ما."),
        trueFalse("tf-4", "پدر مریم دکتر است.", std::nullopt, "اول «پدر»، بعد «مریم»: پدر مریم."),
        trueFalse("tf-5", "سارا تلویزیون نگاه می‌نکند.", "سارا تلویزیون نگاه نمی‌کند.", "«ن» قبل از «می» می‌آید: نمی‌کند."),
        trueFalse("tf-6", "ما لباسشویی نداریم.", std::nullopt, "«داشتن» با «ن» می‌شود «نداریم»، بدون «می»."),
    };
}

inline GrammarTopic raTopic(std::vector<GrammarCard> cards)
{
    GrammarTopic topic;
    // Translation files are keyed by this id: the test with English translations writes its texts
    // under "ra".
    topic.id = "ra";
    topic.level = CEFRLevel::a1;
    topic.title = "کتاب را می‌خوانم";
    topic.term = "the definite direct object with را";
    topic.order = 8;
    topic.rule.title = "کلمه‌ی «را»";
    topic.rule.lines = {"«را» بعد از مفعول مشخص می‌آید.", "«این»، «آن» و اسم آدم‌ها مشخص هستند."};
    // The second string of each example is a word-for-word piece of its sentence, so the two have
    // to be changed together.
    topic.rule.examples = {{"من این پیراهن را می‌خرم.", "این پیراهن را", ""},
                           {"تو مریم را می‌شناسی؟", "مریم را", ""}};
    topic.cards = std::move(cards);
    return topic;
}

inline GrammarCard pronounCard()
{
    GrammarCard card;
    card.id = "ra-pronoun";
    card.type = GrammarCardKind::pronoun;
    card.text = "من مریم را در مغازه می‌بینم.";
    // The span has to occur in the text as written. Replacing it with the option at the answer's
    // index, «او», gives the sentence in after.
    card.span = "مریم";
    card.options = {"آن", "او", "آنها"};
    card.answer = 1;
    card.after = "من او را در مغازه می‌بینم.";
    card.why = "برای یک آدم «او»: او را.";
    return card;
}

inline GrammarCard orderCard()
{
    GrammarCard card;
    card.id = "ra-order";
    card.type = GrammarCardKind::order;
    card.text = "من این کت را نمی‌خرم.";
    // The pieces are listed in solution order, and joined with spaces they give the text. «این کت»
    // is one piece of two words, which makes four pieces; the screen test places 0 and 1 and
    // expects 2 and 3 to remain on offer.
    card.chunks = std::vector<std::string>{"من", "این کت", "را", "نمی‌خرم."};
    card.why = "اول مفعول، بعد «را»، آخر فعل.";
    return card;
}

inline GrammarCard compareCard()
{
    GrammarCard card;
    card.id = "ra-compare";
    card.type = GrammarCardKind::compare;
    card.situation = "فروشنده دو کلاه دارد: قرمز و سبز. شما قرمز را می‌خواهید.";
    card.a = "کلاه قرمز را می‌خرم.";
    card.b = "یک کلاه قرمز می‌خرم.";
    // 0 stands for sentence a and 1 for b. Here a is right because its «را» marks the hat as a
    // definite one.
    card.answer = 0;
    card.why = "کلاه شما مشخص است، پس «را».";
    return card;
}

inline Dialog classmateDialog()
{
    Dialog dialog;
    dialog.id = "meeting-classmate";
    dialog.title = "در کلاس جدید";
    dialog.scene = "امروز روز اول کلاس فارسی شما در تهران است. یک هم‌کلاسی به شما سلام می‌کند.";
    dialog.a = {"مریم", "f"};
    dialog.b = {"شما", "x"};
    dialog.lines = {{0, "A", "سلام! من مریم هستم. شما در این کلاس جدید هستید؟", std::nullopt, std::nullopt},
                    {1, "B", "سلام. بله، من جدید هستم. اسم من آنا است.", "بله، … اسم من … است.", std::nullopt},
                    {2, "A", "خوشبختم، آنا. شما اهل کجا هستید؟", std::nullopt, std::nullopt}};
    return dialog;
}

inline ListeningText mariaListening()
{
    ListeningText text;
    text.id = "about-me";
    text.title = "سلام، من ماریا هستم";
    text.scene = "یک زبان‌آموز جدید در کلاس فارسی خودش را معرفی می‌کند.";
    text.speaker = {"ماریا", "f"};
    // No sentence names a clip; the last field, which holds names such as "s0" in the German
    // fixtures, stays empty.
    text.sentences = {{0, "سلام! اسم من ماریا است و اهل اسپانیا هستم.", std::nullopt},
                      {1, "من بیست و شش سال دارم.", std::nullopt},
                      {2, "من پرستار هستم و در یک بیمارستان بزرگ در تهران کار می‌کنم.", std::nullopt}};
    // The number after the options is the index of the right one. Both answers can be found in the
    // text: Spain in sentence 0 gives index 1, and twenty-six in sentence 1 gives index 0. The
    // screen test picks 1 and then 0 to get to the revealed sentences.
    text.questions = {{"ماریا اهل کجاست؟", {"ایتالیا", "اسپانیا", "ایران"}, 1, std::nullopt},
                      {"ماریا چند سال دارد؟", {"بیست و شش", "سی و شش", "بیست و دو"}, 0, std::nullopt}};
    return text;
}

} // namespace quendal::testing::persian
