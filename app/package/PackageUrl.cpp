/*
 * Chooses the manifest's address from three sources in falling priority and judges addresses by
 * scheme and host. manifestUrl takes the first source that parses and does not ask isAccepted,
 * which is a separate check.
 */
#include "app/package/PackageUrl.h"

#include <QHostAddress>

#include "app/foundation/settings/AppSettings.h"

#ifndef QUENDAL_BUILT_PACKAGE_MANIFEST
#define QUENDAL_BUILT_PACKAGE_MANIFEST "package/manifest.json"
#endif

namespace quendal::PackageUrl {
namespace {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses only address literals and looks nothing up. A name other than localhost
    // gives a null address and is refused even if it resolves to 127.0.0.1.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// A usable address from a configured text; nothing for an empty or unparsable one.
QUrl parsed(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && !url.isRelative() ? url : QUrl();
}

} // namespace

bool isAccepted(const QUrl &url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("http"))
        return isLoopbackHost(url.host());
    return scheme == QLatin1String("file");
}

QUrl builtPackageManifest()
{
    return QUrl::fromLocalFile(QString::fromUtf8(QUENDAL_BUILT_PACKAGE_MANIFEST));
}

QUrl manifestUrl(const AppSettings &store)
{
    // A setting such as "manifest.json" is relative, so parsed gives an empty URL and the
    // environment variable gets its turn.
    if (const std::optional<QString> setting = store.string(QString::fromLatin1(kSettingKey))) {
        if (const QUrl url = parsed(*setting); !url.isEmpty())
            return url;
    }
    if (const QUrl url = parsed(qEnvironmentVariable(kEnvironmentVariable)); !url.isEmpty())
        return url;
    return builtPackageManifest();
}

} // namespace quendal::PackageUrl
