#pragma once
// Data that earlier versions left behind and nothing reads any more.
namespace quendal {

// Removes the folder "Videos" of Application Support with its contents (a link there is removed
// itself, never what it points to; failures are ignored), then the setting "roadRecordRuns".
void removeLegacyData();

} // namespace quendal
