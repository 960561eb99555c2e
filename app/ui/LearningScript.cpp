#include "app/ui/LearningScript.h"

#include <QJSEngine>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/settings/SettingsChanges.h"

namespace quendal {

LearningScript::LearningScript()
{
    reload();
    // An empty key: the whole store was swapped.
    connect(SettingsChanges::instance(), &SettingsChanges::changed, this, [this](const QString &key) {
        if (key.isEmpty() || key == QLatin1String(LearnLanguage::kSettingKey))
            reload();
    });
}

LearningScript *LearningScript::instance()
{
    static LearningScript *script = new LearningScript;
    return script;
}

LearningScript *LearningScript::create(QQmlEngine *, QJSEngine *)
{
    LearningScript *script = instance();
    QJSEngine::setObjectOwnership(script, QJSEngine::CppOwnership);
    return script;
}

void LearningScript::reload()
{
    const bool rightToLeft = LearnLanguage::current().rightToLeft();
    if (rightToLeft == m_rightToLeft)
        return;
    m_rightToLeft = rightToLeft;
    emit rightToLeftChanged();
}

} // namespace quendal
