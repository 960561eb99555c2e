#pragma once
// The learner settings the lesson screens follow: hands-free listening and the playback rate.
// Values written by the app are typed; read back from the settings file they are text, so
// "true"/"false" and numeric text count as the types they were written as.
#include <QString>

namespace quendal::LessonSettings {

inline constexpr char kAutoListenKey[] = "roadAutoListen";
inline constexpr char kPlaybackRateKey[] = "playbackRate";

// Whether hands-free listening is on: a stored Boolean as it stands; absent or any other value: on.
bool roadAutoListenEnabled();
// The stored playback rate when it is a finite number above 0, else 1.0.
float playbackRate();

} // namespace quendal::LessonSettings
