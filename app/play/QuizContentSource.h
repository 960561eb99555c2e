#pragma once
// The course content one quiz run is built from, gathered from the stores as they stand: the
// level's words with their meanings and shown forms, the level's readable grammar topics, the
// vocabulary topics' titles in the user's language and the native language's direction.
#include "core/games/QuizQuestions.h"

namespace quendal {

class ContentStore;
class VocabularyStore;

// The topics point into `content`: valid while it lives.
QuizContent quizContent(CEFRLevel level, const VocabularyStore &vocabulary, ContentStore &content);

} // namespace quendal
