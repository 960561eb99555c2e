#pragma once
// The application's built-in content files as tests read them, and the entries of a vocabulary
// with the longest texts: the words that test a screen's layout hardest.
#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <gtest/gtest.h>

#include "QuendalPaths.h"

namespace quendal::testing {

// A file of the application's resources, e.g. "vocab_de.json".
inline QByteArray builtInResource(const QString &name)
{
    QFile file(QString::fromUtf8(QUENDAL_SOURCE_DIR) + QStringLiteral("/resources/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The "words" of a vocabulary file.
inline QJsonObject vocabularyWords(const QByteArray &vocabulary)
{
    return QJsonDocument::fromJson(vocabulary).object().value("words").toObject();
}

// The word of `words` whose translation field `at` (0 the translation, 1 the example) in a
// translations file is longest; empty when none has it.
inline QString longestTranslated(const QJsonObject &words, const QByteArray &translations, int at)
{
    const QJsonObject entries = QJsonDocument::fromJson(translations).object();
    QString best;
    qsizetype length = -1;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QJsonArray fields = it.value().toArray();
        if (words.contains(it.key()) && fields.size() > at && fields.at(at).toString().size() > length) {
            length = fields.at(at).toString().size();
            best = it.key();
        }
    }
    return best;
}

// The longest noun (a word with an article) of `words`.
inline QString longestNoun(const QJsonObject &words)
{
    QString best;
    for (auto it = words.begin(); it != words.end(); ++it)
        if (it.value().toObject().contains("a") && it.key().size() > best.size())
            best = it.key();
    return best;
}

} // namespace quendal::testing
