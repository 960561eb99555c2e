#pragma once
// One recognised word of a transcription, with its time in the file.
#include <QHash>
#include <QString>
#include <QUuid>

namespace quendal {

struct TranscriberWord {
    QUuid id = QUuid::createUuid(); // new for every word
    QString text;                   // holds no blank
    double start = 0;               // seconds from the start of the file; 0 when untimed
    double end = 0;

    friend bool operator==(const TranscriberWord &, const TranscriberWord &) = default;
};

inline size_t qHash(const TranscriberWord &w, size_t seed = 0)
{
    return qHashMulti(seed, w.id, w.text, w.start, w.end);
}

} // namespace quendal
