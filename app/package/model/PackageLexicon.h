#pragma once
// The pronunciation lexicon of a learning language. German uses the copy built into the
// application and falls back to the package's "lexicon_de.json"; English and Persian read
// "lexicon.json" from their folder of the package. Blocks while reading: call it off the
// user-interface thread.
#include <memory>

#include <QString>

#include "app/foundation/settings/LearnLanguage.h"
#include "core/lexicon/Lexicon.h"

namespace quendal::PackageLexicon {

// The lexicon, or null when none loads. Logs "lexicon: bundle copy missing, using downloaded
// file" when German's built-in copy is missing or does not load. `folder`: the Models folder.
std::shared_ptr<const Lexicon> load(const QString &folder, LearnLanguage language);

} // namespace quendal::PackageLexicon
