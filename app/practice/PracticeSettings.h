#pragma once
// The settings the practice screen shares with the road and the microphone dock.
namespace quendal::PracticeSettings {

// "roadAutoListen": tap-to-speak with automatic end (true, the default) or hold-to-record.
bool autoListen();
void setAutoListen(bool on);
// "playbackRate": the rate of the reference and the take, 1.0 by default.
double playbackRate();

} // namespace quendal::PracticeSettings
