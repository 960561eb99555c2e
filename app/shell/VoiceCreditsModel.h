#pragma once
// The decisions of the voice credits: the package's speaker recordings that carry a licence, by
// word, narrowed by a search over word and author (case ignored), each row linking to its source
// page or, without a usable one, to the source's home page. The list is read when the screen is
// shown. VoiceCreditsView.qml lays it out. UI thread only.
#include <memory>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/devices/UrlOpener.h"
#include "app/foundation/lists/RecordListModel.h"

namespace quendal {

class VoiceCreditsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The package's reference library.
    Q_PROPERTY(QObject *references READ referencesObject WRITE setReferencesObject NOTIFY referencesChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    // One row per shown recording: word, detail ("<author> · <licence>"), url.
    Q_PROPERTY(quendal::RecordListModel *rows READ rows CONSTANT)

public:
    // Where a recording without a usable source address links to.
    static constexpr char kSourceHome[] = "https://commons.wikimedia.org";

    explicit VoiceCreditsModel(QObject *parent = nullptr);

    void setReferences(ReferenceLibrary *references);
    const QString &search() const { return m_search; }
    void setSearch(const QString &search);
    RecordListModel *rows() { return &m_rows; }
    // Replaces the opener of the links (tests record instead of opening).
    void setOpener(std::shared_ptr<UrlOpener> opener) { m_opener = std::move(opener); }

    // The screen is shown: reads the licensed recordings.
    Q_INVOKABLE void load();
    // The link of a row: its source page, else the source's home page.
    static QUrl linkFor(const std::string &address);
    // A tap on row `index`: opens its link.
    Q_INVOKABLE void open(int index);

signals:
    void referencesChanged();
    void searchChanged();

private:
    QObject *referencesObject() const { return m_references; }
    void setReferencesObject(QObject *o) { setReferences(qobject_cast<ReferenceLibrary *>(o)); }
    void updateRows();

    QPointer<ReferenceLibrary> m_references;
    QString m_search;
    std::vector<ReferenceVoice> m_all;
    RecordListModel m_rows;
    std::shared_ptr<UrlOpener> m_opener;
};

} // namespace quendal
