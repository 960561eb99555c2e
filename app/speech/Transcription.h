#pragma once
// What one transcription of a file gave: its timed words, or the failure that ended it.
#include <optional>
#include <vector>

#include "app/foundation/errors/AppError.h"
#include "app/speech/TranscriberWord.h"

namespace quendal {

struct Transcription {
    std::vector<TranscriberWord> words;
    std::optional<AppError> error;
};

} // namespace quendal
