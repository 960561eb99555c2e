#pragma once
// The decisions of the sound row: its cells with their texts, verdicts and highlight, the
// letters of each sound in letter cells, the heard line under cells with flagged sounds, the
// grey note and the row's accessibility label. SoundRowView.qml lays it out. The host sets the
// word's results, the word, the highlight and the size; a tap reports a phone index to it.
// UI thread only.
#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/speech/views/SoundRowCells.h"
#include "app/speech/views/SyllableSource.h"

namespace quendal {

class SoundRowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The written word; empty: none (cells show letters per sound).
    Q_PROPERTY(QString word READ word WRITE setWord NOTIFY wordChanged FINAL)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY compactChanged FINAL)
    Q_PROPERTY(bool large READ large WRITE setLarge NOTIFY largeChanged FINAL)
    // One row per cell: lower, upper (its phone range), text, hasText, verdict ("fine",
    // "uncertain", "flagged" or "none"), highlighted, standsOut (it holds a flagged sound),
    // heard (the heard line; empty when none
    // is shown) and letters (letter cells: {index, letters, state: "plain", "flagged" or
    // "notCheckable"} per sound).
    Q_PROPERTY(quendal::RecordListModel *cells READ cells CONSTANT FINAL)
    Q_PROPERTY(bool showsNote READ showsNote NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString note READ note CONSTANT FINAL)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool tappable READ tappable NOTIFY tappableChanged FINAL)

public:
    explicit SoundRowModel(QObject *parent = nullptr);

    const PhoneResults &phones() const { return m_phones; }
    void setPhones(PhoneResults phones);
    // Where each word of a text of several words begins among the phones: no cell spans two.
    void setWordStarts(std::vector<std::size_t> starts);
    const QString &word() const { return m_word; }
    void setWord(const QString &word);
    std::optional<IndexRange> highlight() const { return m_highlight; }
    void setHighlight(std::optional<IndexRange> highlight);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    bool large() const { return m_large; }
    void setLarge(bool large);
    // Where written syllables come from; the row redraws when it becomes ready. None: letter
    // cells for words of several syllables.
    void setSyllableSource(SyllableSource *source);
    // The learning language ("de", "en", "fa"): the heard line names sounds in its letters.
    const std::string &language() const { return m_language; }
    void setLanguage(std::string language);
    // Called with the first phone index of a tapped cell or sound; none: taps do nothing.
    void setOnTap(std::function<void(int)> onTap);

    RecordListModel *cells() { return &m_cells; }
    const std::vector<SoundCell> &cellValues() const { return m_cellValues; }
    bool showsNote() const;
    QString note() const;
    const QString &accessibleLabel() const { return m_accessibleLabel; }
    bool tappable() const { return static_cast<bool>(m_onTap); }

    // A tap on a cell or a letter: the phone index it stands for.
    Q_INVOKABLE void tap(int phoneIndex);

signals:
    void wordChanged();
    void compactChanged();
    void largeChanged();
    void contentChanged();
    void tappableChanged();

private:
    void update();
    QVariantMap rowOf(const SoundCell &cell) const;

    PhoneResults m_phones;
    QString m_word;
    std::vector<std::size_t> m_wordStarts;
    std::optional<IndexRange> m_highlight;
    bool m_compact = false;
    bool m_large = false;
    QPointer<SyllableSource> m_syllables;
    std::string m_language = "de";
    QMetaObject::Connection m_readyConnection;
    std::function<void(int)> m_onTap;
    std::vector<SoundCell> m_cellValues;
    RecordListModel m_cells;
    QString m_accessibleLabel;
};

} // namespace quendal
