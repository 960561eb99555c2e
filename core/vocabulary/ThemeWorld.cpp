/*
 * Counts words and gathers lessons by walking the nested lists anew on each call; the lessons
 * returned are copies.
 */
#include "core/vocabulary/ThemeWorld.h"

namespace quendal {

std::size_t Topic::wordCount() const
{
    std::size_t n = 0;
    for (const auto &l : lessons)
        n += l.words.size();
    return n;
}

std::vector<Lesson> ThemeWorld::lessons() const
{
    std::vector<Lesson> out;
    for (const auto &t : topics)
        out.insert(out.end(), t.lessons.begin(), t.lessons.end());
    return out;
}

} // namespace quendal
