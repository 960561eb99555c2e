#pragma once
// What the one-line hint under a speaking step shows for the check's state: the hold hint, the
// loading line while the model is prepared, the error card of a failure state (with the
// step's retry), or nothing. CheckHint.qml lays it out. UI thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "app/speech/SpeakCheck.h"

namespace quendal {

class CheckHintModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The speaking check whose state the hint shows.
    Q_PROPERTY(QObject *check READ check WRITE setCheckObject NOTIFY checkChanged FINAL)
    Q_PROPERTY(Kind kind READ kind NOTIFY hintChanged FINAL)
    // The line of the hold hint and the loading state; empty otherwise.
    Q_PROPERTY(QString text READ text NOTIFY hintChanged FINAL)
    // The AppError of a failure state, for the error card; invalid otherwise.
    Q_PROPERTY(QVariant error READ error NOTIFY hintChanged FINAL)

public:
    static QString holdHintText() { return QStringLiteral("Hold the microphone while you speak, then let go."); }
    static QString preparingText() { return QStringLiteral("The pronunciation check is loading …"); }

    // Capitalised: QML reads enum values only so (CheckHintModel.Error).
    enum class Kind { None, HoldHint, Preparing, Error };
    Q_ENUM(Kind)

    explicit CheckHintModel(QObject *parent = nullptr);

    SpeakCheck *check() const { return m_check; }
    void setCheck(SpeakCheck *check);
    void setCheckObject(QObject *check) { setCheck(qobject_cast<SpeakCheck *>(check)); }
    // The package the no-model error reads (loading or missing); none: missing.
    void setModels(const SpeechModels *models);

    Kind kind() const;
    QString text() const;
    QVariant error() const;

signals:
    void checkChanged();
    void hintChanged();

private:
    SpeakCheckState state() const { return m_check ? m_check->state() : SpeakCheckState::idle; }

    QPointer<SpeakCheck> m_check;
    const SpeechModels *m_models = nullptr;
    QMetaObject::Connection m_stateConnection;
};

} // namespace quendal
