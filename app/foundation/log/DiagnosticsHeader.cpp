// The start line's header: what ran where, in which languages.
#include "app/foundation/log/Diagnostics.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/settings/LearnerSettings.h"

namespace quendal::Diagnostics {

// The version set on the application wins, then the build's QUENDAL_VERSION, then "?". The build
// number has only the macro as its source.
QString appVersion()
{
    QString version = QCoreApplication::applicationVersion();
#ifdef QUENDAL_VERSION
    if (version.isEmpty())
        version = QStringLiteral(QUENDAL_VERSION);
#endif
    if (version.isEmpty())
        version = QStringLiteral("?");
#ifdef QUENDAL_BUILD_NUMBER
    const QString build = QStringLiteral(QUENDAL_BUILD_NUMBER);
#else
    const QString build = QStringLiteral("?");
#endif
    // Both values go in with one arg call, so a percent sign followed by a digit inside the
    // version is not taken for a placeholder.
    return QStringLiteral("%1 (%2)").arg(version, build);
}

QString systemName()
{
    return QSysInfo::prettyProductName();
}

QString formatVersion(const QString &version)
{
    // Anchored at the start, with the second and third numbers optional: "5.15.120-generic" gives
    // 5, 15 and 120, "7" gives only 7, and "v6.1" does not match at all.
    static const QRegularExpression numbers(QStringLiteral(R"(^(\d+)(?:\.(\d+))?(?:\.(\d+))?)"));
    const auto m = numbers.match(version.trimmed());
    if (!m.hasMatch())
        return QStringLiteral("?");
    const int major = m.capturedView(1).toInt();
    // A missing number counts as 0, so "7" becomes "7.0"; a patch of 0 is left out below.
    const int minor = m.hasCaptured(2) ? m.capturedView(2).toInt() : 0;
    const int patch = m.hasCaptured(3) ? m.capturedView(3).toInt() : 0;
    QString text = QStringLiteral("%1.%2").arg(major).arg(minor);
    if (patch >= 1)
        text += QStringLiteral(".%1").arg(patch);
    return text;
}

QString osVersion()
{
    return formatVersion(QSysInfo::kernelVersion());
}

QString readDeviceModel(const QStringList &candidateFiles, const QString &fallback)
{
    // A file that cannot be opened, or whose first line is blank, passes the turn to the next
    // candidate, so the order of the list is the order of preference.
    for (const QString &path : candidateFiles) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Device-tree strings end in a NUL; firmware tables in a line feed.
        QByteArray bytes = file.read(256);
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        const QString name = QString::fromUtf8(bytes).section(QLatin1Char('\n'), 0, 0).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return fallback;
}

QString deviceModel()
{
    // A function-local static is initialised once, even when several threads arrive together;
    // later calls do not touch the files.
    static const QString model = readDeviceModel(
        {QStringLiteral("/sys/devices/virtual/dmi/id/product_name"), QStringLiteral("/sys/firmware/devicetree/base/model")},
        QSysInfo::currentCpuArchitecture());
    return model;
}

QString header(AppSettings *settings)
{
    const QStringList ui = QLocale::system().uiLanguages();
    // Without settings these stay absent, and the header then ends in "learn de · level A1 ·
    // native -".
    std::optional<QString> learn, level, native;
    if (settings) {
        // The stored value is shown as it is, while the level below goes by the language in force,
        // so the two parts can refer to different languages.
        learn = settings->string(QLatin1String(LearnLanguage::kSettingKey));
        // The level key follows the language in force, so a stray stored value cannot pick a key
        // that no screen ever writes. Written without a container: the stored language is the one.
        level = LearnerSettings(*settings, LearnLanguage::current(*settings)).storedLevel();
        native = settings->string(QStringLiteral("nativeLanguage"));
    }

    // The order of the parts is fixed, and unknown ones get a placeholder instead of being
    // dropped, so each part keeps its position in the line.
    const QStringList parts{
        appVersion(),
        systemName() + QLatin1Char(' ') + osVersion(),
        deviceModel(),
        QStringLiteral("ui ") + (ui.isEmpty() ? QStringLiteral("?") : ui.first()),
        QStringLiteral("learn ") + learn.value_or(QStringLiteral("de")),
        QStringLiteral("level ") + level.value_or(QStringLiteral("A1")),
        QStringLiteral("native ") + native.value_or(QStringLiteral("-")),
    };
    return parts.join(QStringLiteral(u" · "));
}

} // namespace quendal::Diagnostics
