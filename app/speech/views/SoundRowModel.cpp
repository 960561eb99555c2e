/*
 * Turns a word's phone results into the rows and label that a QML sound row binds to. The setters
 * of the displayed inputs store a value, return early when it is unchanged and otherwise run
 * update(), which cuts the cells anew from the whole stored state, converts them with rowOf() and
 * rebuilds the label. Because nothing is updated in part, the final rows do not depend on the
 * order of the setter calls. A syllable source that becomes ready later triggers the same rebuild.
 * Taps travel the other way, through tap() to the host's callback.
 */
#include "app/speech/views/SoundRowModel.h"

#include <algorithm>

#include <QStringList>
#include <QVariantList>

#include "app/speech/views/ViewText.h"

namespace quendal {

namespace {

QString stateName(LetterState state)
{
    switch (state) {
    case LetterState::plain: return QStringLiteral("plain");
    case LetterState::flagged: return QStringLiteral("flagged");
    case LetterState::notCheckable: return QStringLiteral("notCheckable");
    }
    // Reached only by a value outside the enum, which would otherwise run off the end of the
    // function.
    return QStringLiteral("plain");
}

} // namespace

// The nine names listed here are the keys of the maps rowOf() builds, so the two lists have to be
// changed together.
SoundRowModel::SoundRowModel(QObject *parent)
    : QObject(parent)
    , m_cells({"lower", "upper", "text", "hasText", "verdict", "highlighted", "standsOut", "heard", "letters"}, "lower")
{
}

void SoundRowModel::setPhones(PhoneResults phones)
{
    // Compares the whole list, so setting equal results again neither rebuilds the rows nor emits
    // contentChanged.
    if (phones == m_phones)
        return;
    m_phones = std::move(phones);
    update();
}

void SoundRowModel::setWordStarts(std::vector<std::size_t> starts)
{
    if (starts == m_wordStarts)
        return;
    m_wordStarts = std::move(starts);
    update();
}

void SoundRowModel::setWord(const QString &word)
{
    if (word == m_word)
        return;
    m_word = word;
    // Emitted before update(), so a directly connected handler still sees the old cells;
    // contentChanged tells when they match the new word.
    emit wordChanged();
    update();
}

void SoundRowModel::setHighlight(std::optional<IndexRange> highlight)
{
    if (highlight == m_highlight)
        return;
    m_highlight = highlight;
    update();
}

void SoundRowModel::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    emit compactChanged();
    // Rebuilds because rowOf() leaves the heard lines out of compact rows.
    update();
}

void SoundRowModel::setLarge(bool large)
{
    if (large == m_large)
        return;
    m_large = large;
    emit largeChanged();
    // The cells do not depend on m_large, but showsNote() does, and its notifier is the
    // contentChanged that update() emits.
    update();
}

void SoundRowModel::setLanguage(std::string language)
{
    if (language == m_language)
        return;
    m_language = std::move(language);
    update();
}

void SoundRowModel::setSyllableSource(SyllableSource *source)
{
    if (source == m_syllables)
        return;
    // Without this the former source would still rebuild the row when it becomes ready.
    disconnect(m_readyConnection);
    m_syllables = source;
    if (source)
        m_readyConnection = connect(source, &SyllableSource::readyChanged, this, &SoundRowModel::update);
    // A source that is ready already may not signal again, so the rebuild is not left to the
    // connection.
    update();
}

void SoundRowModel::setOnTap(std::function<void(int)> onTap)
{
    // Only the presence of a callback is announced: swapping one for another leaves tappable()
    // true and emits nothing.
    const bool before = tappable();
    m_onTap = std::move(onTap);
    if (before != tappable())
        emit tappableChanged();
}

bool SoundRowModel::showsNote() const
{
    // One sound that is not checkable is enough; an empty phone list gives false.
    return !m_compact && !m_large
        && std::any_of(m_phones.begin(), m_phones.end(), [](const auto &phone) { return !phone.checkable; });
}

QString SoundRowModel::note() const
{
    return viewtext::localized("Grey sounds: the check is not reliable here for this word, so they do not count.");
}

void SoundRowModel::tap(int phoneIndex)
{
    // The index comes in as a plain int and is checked against the current phones: with 5 phones,
    // 0 to 4 are passed on, while -1 and 5 are ignored.
    if (m_onTap && phoneIndex >= 0 && static_cast<std::size_t>(phoneIndex) < m_phones.size())
        m_onTap(phoneIndex);
}

QVariantMap SoundRowModel::rowOf(const SoundCell &cell) const
{
    QVariantList letters;
    // A cell with text keeps an empty letter list. The second bound in the loop cuts a range that
    // reaches past the phones.
    if (!cell.text) {
        for (std::size_t i = cell.range.lower; i < cell.range.upper && i < m_phones.size(); ++i)
            letters.append(QVariantMap{{"index", int(i)},
                                       {"letters", QString::fromStdString(SoundVisuals::letters(m_phones[i].phoneClass))},
                                       {"state", stateName(letterState(m_phones[i]))}});
    }
    const QString heard = m_compact ? QString() : QString::fromStdString(heardLine(m_phones, cell.flagged, m_language));
    return {{"lower", int(cell.range.lower)},
            {"upper", int(cell.range.upper)},
            {"text", cell.text ? QString::fromStdString(*cell.text) : QString()},
            {"hasText", cell.text.has_value()},
            {"verdict", cell.verdict ? QString::fromUtf8(PhonemeScoring::rawValue(*cell.verdict)) : QStringLiteral("none")},
            {"highlighted", cell.highlighted},
            {"standsOut", !cell.flagged.empty()},
            {"heard", heard},
            {"letters", letters}};
}

void SoundRowModel::update()
{
    // m_syllables is a QPointer, so data() gives null once the source has been destroyed, and the
    // cells are then cut as without a source.
    m_cellValues = soundRowCells(m_phones, m_word.toStdString(), m_highlight, m_syllables.data(), m_wordStarts);
    QList<QVariantMap> rows;
    for (const auto &cell : m_cellValues)
        rows.append(rowOf(cell));
    m_cells.setRows(rows);

    // The label runs over the phones, not the cells, so it names each sound with its status even
    // where a cell shows a whole syllable.
    QStringList items;
    for (const auto &phone : m_phones)
        items.append(QString::fromStdString(SoundVisuals::letters(phone.phoneClass)) + QLatin1Char(' ')
                     + viewtext::localized(statusKey(phone)));
    m_accessibleLabel = items.join(QStringLiteral(", "));
    // Comes last, when rows and label both match the new state, because bindings read showsNote
    // and accessibleLabel again on this signal.
    emit contentChanged();
}

} // namespace quendal
