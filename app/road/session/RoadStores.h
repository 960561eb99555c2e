#pragma once
// The stores a road writes, attached by the play screen after the session is made; each may be
// missing, and what would go into a missing one is left out.
namespace quendal {

class RecordingStore;
class WordListStore;
class WordProgressStore;

struct RoadStores {
    // The learner's good takes, kept as recordings of their words.
    RecordingStore *recordings = nullptr;
    // The words to review: skipped and softly passed gates.
    WordListStore *wordList = nullptr;
    // Each word's history of judged sounds.
    WordProgressStore *wordProgress = nullptr;
};

} // namespace quendal
