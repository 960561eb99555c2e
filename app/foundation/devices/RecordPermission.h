#pragma once
// Whether the app may record from the microphone, as the start-up line and the problem report
// state it. Linux has no per-app record permission; the audio layer may install a finer source
// (e.g. a sandbox portal's answer).
#include <functional>

#include <QString>

namespace quendal {

enum class RecordPermission { granted, denied, undetermined };

// "granted", "denied", "not asked".
QString recordPermissionText(RecordPermission permission);

// The current permission from the installed source; granted when none is installed.
RecordPermission currentRecordPermission();
// Replaces the source; an empty function restores the default. Call on the UI thread.
void setRecordPermissionSource(std::function<RecordPermission()> source);

} // namespace quendal
