/*
 * Holds the learning language for QML and signals only when its writing direction flips.
 */
#include "app/ui/LearningScript.h"

#include <QQmlComponent>
#include <QQmlEngine>

namespace quendal {

LearningScript::LearningScript(LearnLanguage language, QObject *parent) : QObject(parent), m_language(language) {}

LearningScript *LearningScript::create(QQmlEngine *, QJSEngine *) { return new LearningScript(LearnLanguage::de); }

LearningScript &LearningScript::of(QQmlEngine &engine)
{
    int type = qmlTypeId("Quendal", 1, 0, "LearningScript");
    if (type < 0) {
        // The module's types are registered when an engine first imports it.
        QQmlComponent import(&engine);
        import.setData("import QtQml\nimport Quendal\nQtObject {}\n", QUrl());
        // Only the import's side effect is wanted, so the object is deleted at once and the id,
        // negative until now, is looked up again.
        delete import.create();
        type = qmlTypeId("Quendal", 1, 0, "LearningScript");
    }
    return *engine.singletonInstance<LearningScript *>(type);
}

void LearningScript::setLanguage(LearnLanguage language)
{
    // Compared before m_language is overwritten. Switching between two left-to-right languages
    // stores the new one without a signal, since rightToLeft stays the same.
    const bool rightToLeft = language.rightToLeft();
    const bool changed = rightToLeft != m_language.rightToLeft();
    m_language = language;
    if (changed)
        emit rightToLeftChanged();
}

} // namespace quendal
