#pragma once
// A save killed between writing its temporary file and the rename leaves the temporary beside
// the target, under the name the atomic writer gives it: "<file name>.XXXXXX" (six letters or
// digits). Those are swept when the file is next loaded.
#include <QString>
#include <QStringList>

namespace quendal::StaleTemporaries {

// Removes the temporaries of the file at `path`, once per path and process: a later load
// could meet a save of this process in flight. Returns the names removed; never throws.
QStringList sweepOnce(const QString &path);

} // namespace quendal::StaleTemporaries
