/*
 * Keeps what share() was last given, the store as a weak pointer and the language as a copy.
 */
#include "app/shell/ShellForQml.h"

#include <QPointer>
#include <QtGlobal>

#include "app/foundation/settings/AppSettings.h"

namespace quendal {
namespace {

QPointer<AppSettings> g_settings;
LearnLanguage g_language = LearnLanguage::de;

} // namespace

void ShellForQml::share(AppSettings &settings, LearnLanguage language)
{
    g_settings = &settings;
    g_language = language;
}

ShellForQml ShellForQml::shared()
{
    // Also null once the shared store is destroyed; qFatal does not return, so null is never
    // dereferenced.
    if (!g_settings)
        qFatal("a view was loaded before the settings store was shared with QML");
    return {*g_settings, g_language};
}

} // namespace quendal
