/*
 * Decides whether removing an own word by its text would lose details the learner entered, and
 * words the question to ask first.
 */
#include "app/foundation/stores/OwnWordRemoval.h"

#include "app/foundation/stores/WordListStore.h"
#include "core/text/UnicodeText.h"

namespace quendal::ownwords {
namespace {

bool filled(const std::optional<std::string> &field) { return field && !text::trim(*field).empty(); }

bool hasOwnDetails(const SavedWord &word)
{
    // An article counts as soon as it is set; the text fields count only when something is left
    // after trimming.
    return word.article || filled(word.plural) || filled(word.translation) || filled(word.example)
        || filled(word.exampleTranslation);
}

} // namespace

bool removalLosesDetails(const WordListStore &list, const std::string &text)
{
    const std::string key = text::toLower(text);
    // Several entries can match the text, so one without details does not end the search.
    for (const SavedWord &own : list.words())
        if (text::toLower(own.text) == key && hasOwnDetails(own))
            return true;
    return false;
}

QString removalQuestion(const QString &text)
{
    return QStringLiteral("Remove “%1” from your words? The translation, plural and example you entered go with it.")
        .arg(text);
}

} // namespace quendal::ownwords
