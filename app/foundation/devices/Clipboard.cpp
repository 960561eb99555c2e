/*
 * Reaches the desktop clipboard through Qt, but only while the application object is a
 * QGuiApplication.
 */
#include "app/foundation/devices/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quendal {

std::shared_ptr<Clipboard> Clipboard::system()
{
    // Made on the first call and kept until the process ends.
    static const std::shared_ptr<Clipboard> clipboard = std::make_shared<DesktopClipboard>();
    return clipboard;
}

void DesktopClipboard::setText(const QString &text)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
}

QStringList DesktopClipboard::texts() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    const QString text = QGuiApplication::clipboard()->text();
    // Empty text counts as no item, never as a list with one empty string.
    return text.isEmpty() ? QStringList() : QStringList{text};
}

} // namespace quendal
