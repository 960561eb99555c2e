#pragma once
// Fixtures of the speech tests: a model that answers with frames the test spells out, the tiny
// vocabulary of tests/data/model and a lexicon over its classes.
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/package/model/PhonemeModel.h"
#include "core/lexicon/Lexicon.h"
#include "core/scoring/ClassMap.h"

namespace quendal::testing {

// The tiny model's vocabulary: blank "<pad>" at 0, then a s t ə n.
inline PhonemeScoring::ClassMap tinyClassMap()
{
    return PhonemeScoring::ClassMap({{"<pad>", 0}, {"a", 1}, {"s", 2}, {"t", 3}, {"ə", 4}, {"n", 5}}, "de");
}

// Words over the tiny vocabulary's classes; "leer" is listed without phones, "hut" holds a
// class the vocabulary lacks.
inline std::shared_ptr<const Lexicon> tinyLexicon()
{
    return std::make_shared<const Lexicon>(
        std::unordered_map<std::string, Lexicon::Phones>{{"tat", {"t", "a", "t"}},
                                                        {"nass", {"n", "a", "s"}},
                                                        {"tante", {"t", "a", "n", "t", "ə"}},
                                                        {"leer", {}},
                                                        {"hut", {"h", "u", "t"}}},
                                                        "test");
}

// One frame in which the token at `column` holds probability 0.9 and the other five share the
// rest; columns follow the tiny vocabulary (0 blank, 1 a, 2 s, 3 t, 4 ə, 5 n).
inline std::vector<float> frame(int column)
{
    std::vector<float> row(6, static_cast<float>(std::log(0.02)));
    row[std::size_t(column)] = static_cast<float>(std::log(0.9));
    return row;
}

// Frames spelled as a text of column digits: "00333111" is two blanks, three t, three a.
inline PhonemeScoring::Logits frames(const std::string &columns)
{
    PhonemeScoring::Logits out;
    for (char c : columns)
        out.push_back(frame(c - '0'));
    return out;
}

// Answers every run with fixed frames (or throws), and keeps every input.
class ScriptedModel final : public PhonemeModel {
public:
    explicit ScriptedModel(PhonemeScoring::Logits answer) : answer(std::move(answer)) {}

    PhonemeScoring::Logits run(const std::vector<float> &samples) const override
    {
        const std::lock_guard lock(mutex);
        inputs.push_back(samples);
        if (failure)
            throw PhonemeModelError(*failure);
        return answer;
    }

    std::vector<std::vector<float>> received() const
    {
        const std::lock_guard lock(mutex);
        return inputs;
    }

    PhonemeScoring::Logits answer;
    std::optional<std::string> failure;

private:
    mutable std::mutex mutex;
    mutable std::vector<std::vector<float>> inputs;
};

} // namespace quendal::testing
