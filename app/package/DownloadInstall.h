#pragma once
// The last step of a package file's transfer: the received file, hashed, goes into place in the
// package folder with its sidecar, or is removed.
#include <optional>

#include <QString>

#include "app/package/DownloadReply.h"
#include "app/package/DownloadTaskList.h"

namespace quendal {

// Moves `partial` to the task's path in its package folder and writes the sidecar when `digest`
// is the one the manifest promised and the place lies inside the folder; otherwise removes
// `partial` and says why.
std::optional<DownloadFailure> installDownload(const TaskDescription &task, const QString &partial, const QString &digest);

// Why a received file cannot be what its package path says, though its digest matched: a
// ".json" file that does not parse (the manifest's digest only proves it is what the host
// published). Nothing when it reads. Blocks: reads the whole file.
std::optional<QString> contentProblem(const QString &path, const QString &file);

} // namespace quendal
