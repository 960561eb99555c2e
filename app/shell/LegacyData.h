#pragma once
// Data that earlier versions left behind and nothing reads any more.
namespace quendal {

class AppSettings;

// Removes the folder "Videos" of Application Support with its contents (a link there is removed
// itself, never what it points to; failures are ignored), then the setting "roadRecordRuns" from
// `settings`.
void removeLegacyData(AppSettings &settings);

} // namespace quendal
