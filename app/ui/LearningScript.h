#pragma once
// How the learning language is written, as every screen that shows its text reads it: Persian
// runs right to left, so its words, examples and sentences align to the right and the rows that
// hold them mirror. Follows the setting "learnLanguage" wherever it is written.
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendal {

class LearningScript : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY rightToLeftChanged FINAL)

public:
    // Process-wide, on the UI thread.
    static LearningScript *instance();
    static LearningScript *create(QQmlEngine *, QJSEngine *);

    bool rightToLeft() const { return m_rightToLeft; }

signals:
    void rightToLeftChanged();

private:
    LearningScript();
    void reload();

    bool m_rightToLeft = false;
};

} // namespace quendal
