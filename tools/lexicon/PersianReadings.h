#pragma once
// Persian words in phone classes as Tehrani speech says them where the letters, read one by one,
// say more than a speaker does.
#include <optional>
#include <string>
#include <vector>

namespace quendal::tools::PersianReadings {

// ع and hamze after a vowel and before a consonant (بعد, تعطیل, مستأجر) are said as a longer
// vowel, not a catch in the throat; the phone classes keep no length, so the glottal stop goes.
// Between vowels (ساعت), at a word's start and after a consonant it stays.
void lengthenBeforeConsonant(std::vector<std::string> &phones);

// Two vowels meet only across ی, which is said as the glide y: after i (سیاه, siyâh) and before
// i after â, o or u (دایی, dâyi; دستشویی, dastshuyi). espeak-ng says them without it.
void glideBetweenVowels(std::vector<std::string> &phones);

// The course marks the ezafe that the script leaves unwritten with a kasra on the word before it
// (نامِ خانوادگی, nâm-e khânevâdegi). The word without that final mark, or nothing when it has none.
std::optional<std::string> withoutEzafeMark(const std::string &word);

// A word's reading followed by its ezafe: e, after a vowel across the glide (تاکسیِ, tâksi-ye).
void addEzafe(std::vector<std::string> &phones);

} // namespace quendal::tools::PersianReadings
