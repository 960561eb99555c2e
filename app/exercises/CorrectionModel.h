#pragma once
// A wrong sentence against the right one, word by word: the words outside the longest common
// subsequence of the two (punctuation at a word's ends ignored, case counting) are marked, struck
// through in the wrong row and highlighted in the right row. CorrectionView.qml lays it out.
//
//   CorrectionModel { base: "Ich habe ein Hund."; right: "Ich habe einen Hund."; showBase: true }
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"

namespace quendal {

class CorrectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString base READ base WRITE setBase NOTIFY baseChanged)
    Q_PROPERTY(QString right READ right WRITE setRight NOTIFY rightChanged)
    // Rows of each side: position, text (the word as written) and changed.
    Q_PROPERTY(quendal::RecordListModel *wrongWords READ wrongWords CONSTANT)
    Q_PROPERTY(quendal::RecordListModel *rightWords READ rightWords CONSTANT)

public:
    explicit CorrectionModel(QObject *parent = nullptr);

    const QString &base() const { return m_base; }
    void setBase(const QString &base);
    const QString &right() const { return m_right; }
    void setRight(const QString &right);
    RecordListModel *wrongWords() { return &m_wrongWords; }
    RecordListModel *rightWords() { return &m_rightWords; }

signals:
    void baseChanged();
    void rightChanged();

private:
    void update();

    QString m_base;
    QString m_right;
    RecordListModel m_wrongWords;
    RecordListModel m_rightWords;
};

} // namespace quendal
