/*
 * Copies phone results field by field between the assessor's type and the rules' type. The list
 * functions keep order and length, so an index means the same phone or word on both sides.
 */
#include "app/road/model/RoadPhones.h"

namespace quendal {

TakePhone takePhone(const PronunciationAssessor::PhoneResult &p)
{
    // Matched by position, so this order must follow TakePhone's members.
    return {p.phoneClass, p.gop, p.verdict, p.competitor, p.start, p.end, p.checkable};
}

PronunciationAssessor::PhoneResult phoneResult(const TakePhone &p)
{
    // Matched by name; a field added to both types must be copied in both functions or it is lost
    // on the way back.
    PronunciationAssessor::PhoneResult r;
    r.phoneClass = p.phoneClass;
    r.gop = p.gop;
    r.verdict = p.verdict;
    r.competitor = p.competitor;
    r.start = p.start;
    r.end = p.end;
    r.checkable = p.checkable;
    return r;
}

std::vector<TakePhone> takePhones(const std::vector<PronunciationAssessor::PhoneResult> &phones)
{
    std::vector<TakePhone> out;
    out.reserve(phones.size());
    for (const auto &p : phones)
        out.push_back(takePhone(p));
    return out;
}

std::vector<PronunciationAssessor::PhoneResult> phoneResults(const std::vector<TakePhone> &phones)
{
    std::vector<PronunciationAssessor::PhoneResult> out;
    out.reserve(phones.size());
    for (const auto &p : phones)
        out.push_back(phoneResult(p));
    return out;
}

std::vector<TakeWord> takeWords(const std::vector<PronunciationAssessor::WordResult> &words)
{
    std::vector<TakeWord> out;
    out.reserve(words.size());
    // The empty entry holds the word's place: if the second of three words has no phones, the
    // third stays third.
    for (const auto &w : words)
        out.push_back(w.phones ? TakeWord(takePhones(*w.phones)) : std::nullopt);
    return out;
}

} // namespace quendal
