#pragma once
// Assessment results spelled out for the result view, sound row and ribbon tests, and a syllable
// source the test makes ready when it likes.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/speech/PronunciationAssessor.h"
#include "app/speech/views/SyllableSource.h"

namespace quendal::testing {

using Phone = PronunciationAssessor::PhoneResult;
using Word = PronunciationAssessor::WordResult;
using PhonemeScoring::Verdict;

inline Phone phone(std::string phoneClass, Verdict verdict = Verdict::fine,
                   std::optional<std::string> competitor = std::nullopt, bool checkable = true)
{
    Phone p;
    p.phoneClass = std::move(phoneClass);
    p.verdict = verdict;
    p.competitor = std::move(competitor);
    p.checkable = checkable;
    return p;
}

inline Phone grey(std::string phoneClass, Verdict verdict = Verdict::fine)
{
    return phone(std::move(phoneClass), verdict, std::nullopt, false);
}

inline Word word(std::string text, std::optional<std::vector<Phone>> phones)
{
    Word w;
    w.word = std::move(text);
    w.phones = std::move(phones);
    return w;
}

// Written syllables from a table; not ready until the test says so. Words the table lacks stay whole.
class TableSyllables final : public SyllableSource {
public:
    explicit TableSyllables(std::map<std::string, std::vector<std::string>> table, bool ready = true)
        : m_table(std::move(table)), m_ready(ready)
    {
    }

    void makeReady()
    {
        m_ready = true;
        emit readyChanged();
    }

    std::optional<std::vector<std::string>> syllables(std::string_view word) const override
    {
        if (!m_ready)
            return std::nullopt;
        const auto found = m_table.find(std::string(word));
        return found != m_table.end() ? found->second : std::vector<std::string>{std::string(word)};
    }

private:
    std::map<std::string, std::vector<std::string>> m_table;
    bool m_ready;
};

} // namespace quendal::testing
