#pragma once
// A model whose preparation ran past its deadline. A model that never finishes preparing
// would hold every start (and the package check behind it) for the whole deadline again, so
// the model and vocabulary it was are remembered by digest: the install step does not try the
// same pair again until the learner asks for it (forget()). New model files are a new pair and
// get their try.
#include <QString>

#include "app/package/PackageFolder.h"

namespace quendal::OverduePreparation {

inline constexpr char kFileName[] = "PhonemeRecognizer.overdue.json";

// Remembers the downloaded model and vocabulary now in the folder; nothing when the model
// cannot be read.
void note(const PackageFolder &folder);
// The model and vocabulary now in the folder are the ones remembered.
bool applies(const PackageFolder &folder);
void forget(const PackageFolder &folder);

} // namespace quendal::OverduePreparation
