/*
 * Builds and edits the stored record of a take: a new record starts without a transcript, and each
 * transcript set later replaces text and words together.
 */
#include "app/freespeech/FreeSpeechRecords.h"

#include <QRegularExpression>

#include "app/foundation/stores/FreshId.h"

namespace quendal::FreeSpeechRecords {

// One id serves as the record's id and names its file, so the two match.
SavedRecording newTake(const AudioMeasurement &measurement, RecordingQuality quality, Instant now)
{
    const Uuid id = freshId();
    return SavedRecording{id, {}, now, measurement.duration, SavedRecording::fileNameFor(id),
                          std::string(caseName(quality)), std::nullopt, {}};
}

QString joined(const std::vector<TranscriberWord> &words)
{
    QStringList texts;
    for (const TranscriberWord &word : words)
        texts.append(word.text);
    return texts.join(QLatin1Char(' '));
}

void setTranscript(SavedRecording &record, const std::vector<TranscriberWord> &words)
{
    record.text = joined(words).toStdString();
    // Without the clear, a correction would add its words after the old ones.
    record.words.clear();
    for (const TranscriberWord &word : words)
        record.words.push_back({word.text.toStdString(), word.start, word.end});
}

QStringList wordTexts(const QString &edited)
{
    // Compiled once, on the first call. " guten  Tag " gives "guten" and "Tag"; blank text gives
    // an empty list.
    static const QRegularExpression blank(QStringLiteral("\\s+"));
    return edited.split(blank, Qt::SkipEmptyParts);
}

} // namespace quendal::FreeSpeechRecords
