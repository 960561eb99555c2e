#pragma once
// How a recalled word was said: right, right with a sound flagged, with another article than its
// own, or not the word (an incomplete take, or the answer was shown).
#include <optional>

#include <QString>

#include "app/speech/SpeakOutcome.h"

namespace quendal {

struct RecallVerdict {
    enum class Case { wrongArticle, right, rightFlagged, otherWord };

    Case kind = Case::otherWord;
    // wrongArticle: the article heard.
    std::optional<Article> heard;
    // rightFlagged: how many sounds stood out.
    std::size_t flagged = 0;

    bool operator==(const RecallVerdict &) const = default;

    // First rule that applies: incomplete → otherWord; a heard article other than the expected
    // one → wrongArticle; a flagged checkable sound → rightFlagged; else right. A missing heard
    // article is no fault.
    static RecallVerdict decide(const SpeakOutcome &outcome, std::optional<Article> expected);

    bool isRight() const { return kind == Case::right || kind == Case::rightFlagged; }
    // The verdict line; `expected` and `spelling` name the word for a wrong article.
    QString line(std::optional<Article> expected, const QString &spelling) const;
};

} // namespace quendal
