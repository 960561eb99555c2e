#pragma once
// Removing an own word by its text also takes what the learner typed with it (article, plural,
// translation, example): the screens that remove it with one tap ask first then.
#include <string>

#include <QString>

namespace quendal {

class WordListStore;

namespace ownwords {

// Whether an own word of `text` (any case) holds details the learner entered besides its text.
bool removalLosesDetails(const WordListStore &list, const std::string &text);
// The question asked before such a removal.
QString removalQuestion(const QString &text);

} // namespace ownwords
} // namespace quendal
