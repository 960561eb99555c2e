#pragma once
// Short calls for logging from anywhere:
//   Log::warn(Log::Area::store, "words.json not saved: " + reason);
//   Log::info(Log::Area::check, "heard " + Log::quote(transcript));
// Each makes sure the launch's start line is written first and dates the line now.
#include <QString>

#include "app/foundation/log/Diagnostics.h"

namespace quendal::Log {

using Area = Diagnostics::Area;

inline void info(Area area, const QString &text) { Diagnostics::log(area, Diagnostics::Level::info, text); }
inline void warn(Area area, const QString &text) { Diagnostics::log(area, Diagnostics::Level::warning, text); }
inline void error(Area area, const QString &text) { Diagnostics::log(area, Diagnostics::Level::error, text); }
// A ready-made line, e.g. "store: learning.json loaded".
inline void line(const QString &text) { Diagnostics::writeLine(text); }
// Text the learner typed or said, wrapped in « » so the problem report hides it.
inline QString quote(const QString &learnerText) { return Diagnostics::quote(learnerText); }

} // namespace quendal::Log
