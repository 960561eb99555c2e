#pragma once
// What the play screen's word strip shows of the current gate's word: its article ("der" …,
// empty for none), translation, plural, example sentence and that sentence's translation, and
// whether the word is written right to left. Empty between gates.
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quendal {

struct RoadWordCard {
    Q_GADGET
    QML_VALUE_TYPE(roadWordCard)
    Q_PROPERTY(QString article MEMBER article FINAL)
    Q_PROPERTY(QString translation MEMBER translation FINAL)
    Q_PROPERTY(QString plural MEMBER plural FINAL)
    Q_PROPERTY(QString example MEMBER example FINAL)
    Q_PROPERTY(QString exampleTranslation MEMBER exampleTranslation FINAL)
    Q_PROPERTY(bool rightToLeft MEMBER rightToLeft FINAL)

public:
    QString article;
    QString translation;
    QString plural;
    QString example;
    QString exampleTranslation;
    bool rightToLeft = false;

    friend bool operator==(const RoadWordCard &, const RoadWordCard &) = default;
};

} // namespace quendal
