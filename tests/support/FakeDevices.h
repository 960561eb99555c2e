#pragma once
// Stand-ins for the device seams: a URL opener that records instead of opening, a clipboard that
// keeps what was copied, a screen reader set by hand, a record permission set by hand and touch
// feedback that is counted.
#include <vector>

#include <QList>
#include <QStringList>
#include <QUrl>

#include "app/foundation/devices/Clipboard.h"
#include "app/foundation/devices/Haptics.h"
#include "app/foundation/devices/RecordPermission.h"
#include "app/foundation/devices/UrlOpener.h"
#include "app/foundation/devices/ScreenReader.h"

namespace quendal::testing {

// Records the addresses instead of opening them; answers with `succeeds`.
class FakeUrlOpener final : public UrlOpener {
public:
    QList<QUrl> opened;
    bool succeeds = true;

    bool open(const QUrl &url) override
    {
        opened.append(url);
        return succeeds;
    }
};

// Keeps every copied text; `items` is what a paste would read.
class FakeClipboard final : public Clipboard {
public:
    QStringList items;
    QStringList copied;

    void setText(const QString &text) override
    {
        copied.append(text);
        items = {text};
    }
    QStringList texts() const override { return items; }
};

// Needs no meta-object of its own: it only emits the signal it inherits.
class FakeScreenReader final : public ScreenReader {
public:
    using ScreenReader::ScreenReader;
    bool isActive() const override { return m_active; }
    void setActive(bool active)
    {
        if (active == m_active)
            return;
        m_active = active;
        emit activeChanged();
    }

private:
    bool m_active = false;
};

class FakeRecordPermission final : public RecordPermissionSource {
public:
    RecordPermission answer = RecordPermission::undetermined;
    RecordPermission permission() const override { return answer; }
};

// Counts the impacts and ticks and keeps every notification in order.
class FakeHaptics final : public Haptics {
public:
    FakeHaptics() : Haptics(nullptr) {}
    int lightImpacts = 0;
    int selectionChanges = 0;
    std::vector<Notification> notifications;

    void lightImpact() override { ++lightImpacts; }
    void selectionChanged() override { ++selectionChanges; }
    void notify(Notification kind) override { notifications.push_back(kind); }
};

} // namespace quendal::testing
