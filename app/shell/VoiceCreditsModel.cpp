/*
 * Keeps two lists: the licensed recordings as last read from the reference library, and the rows
 * on show, rebuilt from them after each load and each changed search. Setting another library
 * changes no rows until load() runs again. A tap goes from the row's stored url to the opener.
 */
#include "app/shell/VoiceCreditsModel.h"

namespace quendal {

VoiceCreditsModel::VoiceCreditsModel(QObject *parent)
    : QObject(parent), m_rows({"key", "word", "detail", "url"}, "key"), m_opener(UrlOpener::system())
{
}

void VoiceCreditsModel::setReferences(ReferenceLibrary *references)
{
    if (m_references == references)
        return;
    m_references = references;
    emit referencesChanged();
}

void VoiceCreditsModel::setSearch(const QString &search)
{
    if (m_search == search)
        return;
    m_search = search;
    emit searchChanged();
    updateRows();
}

void VoiceCreditsModel::load()
{
    m_all.clear();
    // Without a library the list stays empty, and the rows of an earlier load disappear.
    if (m_references)
        for (ReferenceVoice &voice : m_references->voiceCredits())
            if (!voice.l.empty())
                m_all.push_back(std::move(voice));
    updateRows();
}

QUrl VoiceCreditsModel::linkFor(const std::string &address)
{
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const bool usable = url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    return usable ? url : QUrl(QString::fromLatin1(kSourceHome));
}

void VoiceCreditsModel::open(int index)
{
    const QVariantMap row = m_rows.get(index);
    if (!row.isEmpty() && m_opener)
        m_opener->open(row.value(QStringLiteral("url")).toUrl());
}

void VoiceCreditsModel::updateRows()
{
    QList<QVariantMap> rows;
    int index = 0;
    for (const ReferenceVoice &voice : m_all) {
        const QString word = QString::fromStdString(voice.w);
        const QString author = QString::fromStdString(voice.a);
        // Counted before the filter, so a recording keeps its key while the search changes: if
        // only the third of five matches, its row has key 3.
        ++index;
        if (!m_search.isEmpty() && !word.contains(m_search, Qt::CaseInsensitive)
            && !author.contains(m_search, Qt::CaseInsensitive))
            continue;
        rows.append({{"key", index},
                     {"word", word},
                     {"detail", author + QStringLiteral(" · ") + QString::fromStdString(voice.l)},
                     {"url", linkFor(voice.u)}});
    }
    m_rows.setRows(rows);
}

} // namespace quendal
