/*
 * Plugs into the base class's round through two virtual hooks, distractorPool() while a word is
 * being prepared and answered() after a pick, and leaves order, playing and option states to
 * ListenChooseModel.
 */
#include "app/lessons/ReviewListenModel.h"

#include <utility>

namespace quendal {

ReviewListenModel::ReviewListenModel(LessonStepServices services, QStringList words, OnResult onResult,
                                     std::function<void()> done, QObject *parent)
    : ListenChooseModel(std::move(services), std::move(words), std::move(done), parent),
      m_onResult(std::move(onResult))
{
}

QStringList ReviewListenModel::distractorPool(const QString &current) const
{
    // Review words are stored lower case, lesson words keep their capitals.
    const QString own = current.toLower();
    QStringList pool;
    const Vocabulary *words = vocabulary() ? vocabulary()->vocabulary() : nullptr;
    // With an empty pool the round still works, showing the asked word's meaning as the single
    // option.
    if (!words)
        return pool;
    for (const Lesson &lesson : words->lessons())
        for (const std::string &word : lesson.words) {
            QString other = QString::fromStdString(word);
            // A plain comparison would let "Haus" stand beside an asked "haus" as its own
            // distractor.
            if (other.toLower() != own)
                pool.append(std::move(other));
        }
    return pool;
}

void ReviewListenModel::answered(const QString &word, bool correct)
{
    // Calling an empty std::function throws, so a missing callback is skipped.
    if (m_onResult)
        m_onResult(word, correct);
}

} // namespace quendal
