/*
 * Saves a text in the "Shared" folder and then asks the opener to show that folder; only the
 * saving can make it fail.
 */
#include "app/foundation/files/SharedText.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include "app/foundation/devices/UrlOpener.h"
#include "app/foundation/files/AppPaths.h"

namespace quendal::SharedText {

QString folder() { return AppPaths::applicationSupportFile(QStringLiteral("Shared")); }

QString share(const QString &text, const QString &fileName, UrlOpener &opener)
{
    const QString dir = folder();
    if (dir.isEmpty() || !QDir().mkpath(dir))
        throw SharedTextError("the shared folder could not be created");
    // A name with a folder in it would write outside the shared folder.
    const QString name = QFileInfo(fileName).fileName();
    // Only the part after the last slash is kept: "a/b.txt" becomes "b.txt", and "a/" leaves
    // nothing and is refused.
    if (name.isEmpty())
        throw SharedTextError("the shared file has no name");
    const QString path = QDir(dir).filePath(name);
    QSaveFile out(path);
    const QByteArray bytes = text.toUtf8();
    // The order matters: after a failed or short write commit() is not reached, and QSaveFile
    // drops its temporary, leaving an earlier file of that name as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw SharedTextError("the shared file could not be written");
    if (!opener.open(QUrl::fromLocalFile(dir)))
        qWarning("The folder of the shared text could not be opened.");
    return path;
}

} // namespace quendal::SharedText
