/*
 * Passes addresses to Qt's desktop services through one shared opener, and returns Qt's own
 * verdict to the caller.
 */
#include "app/foundation/devices/UrlOpener.h"

#include <QDesktopServices>

namespace quendal {

std::shared_ptr<UrlOpener> UrlOpener::system()
{
    static const std::shared_ptr<UrlOpener> opener = std::make_shared<DesktopUrlOpener>();
    return opener;
}

bool DesktopUrlOpener::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace quendal
