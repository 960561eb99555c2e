#pragma once
// How the learning language is written, as every screen that shows its text reads it: Persian
// runs right to left, so its words, examples and sentences align to the right and the rows that
// hold them mirror. QML's singleton is one per engine, German until the app sets the language of
// the container the window shows (QuendalApp keeps it in step).
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/settings/LearnLanguage.h"

class QQmlEngine;
class QJSEngine;

namespace quendal {

class LearningScript : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY rightToLeftChanged FINAL)

public:
    explicit LearningScript(LearnLanguage language, QObject *parent = nullptr);

    // QML's: a German one, owned by the engine.
    static LearningScript *create(QQmlEngine *, QJSEngine *);
    // The engine's singleton, made now if QML has not asked for it yet; UI thread only.
    static LearningScript &of(QQmlEngine &engine);

    LearnLanguage language() const { return m_language; }
    void setLanguage(LearnLanguage language);
    bool rightToLeft() const { return m_language.rightToLeft(); }

signals:
    void rightToLeftChanged();

private:
    LearnLanguage m_language;
};

} // namespace quendal
