#pragma once
// Opening an address outside the app (a folder in the file manager, a settings page). Views and
// models take a UrlOpener so tests can record what would have opened instead of opening it.
#include <memory>

#include <QUrl>

namespace quendal {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // Hands the address to the desktop; false when nothing could open it.
    virtual bool open(const QUrl &url) = 0;

    // The desktop's opener, shared by the whole process.
    static std::shared_ptr<UrlOpener> system();
};

// The real one: the desktop's handler for the address's scheme (QDesktopServices).
class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl &url) override;
};

} // namespace quendal
