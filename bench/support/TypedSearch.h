#pragma once
// The Words tab's search as a learner types a word: one call per keystroke, the word's
// prefixes in turn, so the time shown is per call.
#include <cstddef>
#include <vector>

#include <QString>
#include <benchmark/benchmark.h>

#include "app/foundation/content/VocabularyStore.h"

namespace quendal::bench {

inline void searchEachKeystroke(benchmark::State &state, const VocabularyStore &store, const QString &typed)
{
    std::vector<QString> keystrokes;
    for (qsizetype n = 1; n <= typed.size(); ++n)
        keystrokes.push_back(typed.left(n));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.search(keystrokes[next]));
        next = (next + 1) % keystrokes.size();
    }
}

} // namespace quendal::bench
