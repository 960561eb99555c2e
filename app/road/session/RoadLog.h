#pragma once
// The road's log lines: one written, and a word as they show it — quoted as learner text when
// the learner typed the road's words, else in plain quotes.
#include <string>

namespace quendal {

class RoadLog {
public:
    explicit RoadLog(bool learnerWords) : m_learnerWords(learnerWords) {}

    std::string quoted(const std::string &word) const;
    static void line(const std::string &line);

private:
    bool m_learnerWords;
};

} // namespace quendal
