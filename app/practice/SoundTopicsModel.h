#pragma once
// The list "Sounds": the sound topics of the learning language's speaking profile, grouped into
// vowels, consonants, and stress and rhythm, each with a badge that says whether the automatic
// check covers it. SoundTopicsView.qml lays it out; a row asks for its topic's screen.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "core/sounds/SoundTopic.h"

namespace quendal {

class SoundTopicsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "de", "en" or "fa"; German until set.
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    // Rows in list order: id, category ("vowels" …), section (its title), title, subtitle,
    // assessable, badgeSymbol and badgeLabel.
    Q_PROPERTY(quendal::RecordListModel *rows READ rows CONSTANT)

public:
    explicit SoundTopicsModel(QObject *parent = nullptr);

    const QString &language() const { return m_language; }
    void setLanguage(const QString &language);
    RecordListModel *rows() { return &m_rows; }

    // "Vowels", "Consonants", "Stress and rhythm", localised.
    static QString sectionTitle(SoundTopic::Category category);
    // The badge of a topic: "checkmark.circle" "with assessment", or "ear" "listen only".
    static QString badgeSymbol(bool assessable);
    static QString badgeLabel(bool assessable);

signals:
    void languageChanged();

private:
    void refresh();

    QString m_language;
    RecordListModel m_rows;
};

} // namespace quendal
