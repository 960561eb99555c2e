#pragma once
// Whether the app may record from the microphone, as the start-up line and the problem report
// state it. The service container holds the source; a platform with a per-app permission (a
// sandbox portal) gives its own.
#include <QString>

namespace quendal {

enum class RecordPermission { granted, denied, undetermined };

// "granted", "denied", "not asked".
QString recordPermissionText(RecordPermission permission);

class RecordPermissionSource {
public:
    virtual ~RecordPermissionSource() = default;
    // The permission as it stands now. UI thread.
    virtual RecordPermission permission() const = 0;
};

// The desktop's: without a sandbox every process may open the capture device.
class DesktopRecordPermission final : public RecordPermissionSource {
public:
    RecordPermission permission() const override { return RecordPermission::granted; }
};

} // namespace quendal
