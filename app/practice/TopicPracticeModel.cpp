#include "app/practice/TopicPracticeModel.h"

namespace quendal {

void TopicPracticeModel::setWords(const QStringList &words)
{
    if (m_words == words)
        return;
    m_words = words;
    emit placeChanged();
}

void TopicPracticeModel::setStartIndex(int index)
{
    if (m_startIndex == index)
        return;
    m_startIndex = index;
    emit placeChanged();
}

void TopicPracticeModel::appear()
{
    if (m_started)
        return;
    m_started = true;
    // A start index outside the words (callers promise one inside) starts at the first.
    m_index = m_startIndex >= 0 && m_startIndex < m_words.size() ? m_startIndex : 0;
    emit placeChanged();
}

void TopicPracticeModel::next()
{
    if (!hasNext())
        return;
    ++m_index;
    emit placeChanged();
}

} // namespace quendal
