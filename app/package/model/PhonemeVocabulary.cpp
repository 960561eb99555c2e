/*
 * Turns the vocabulary JSON, from a folder or from bytes already in memory, into the scoring
 * vocabulary; both routes end in the strict decoder.
 */
#include "app/package/model/PhonemeVocabulary.h"

#include <stdexcept>

#include <QFile>

#include "core/json/StrictJson.h"

namespace quendal::PhonemeVocabulary {

PhonemeScoring::Vocabulary read(const QString &folder)
{
    QFile file(folder + QLatin1Char('/') + QLatin1String(kFileName));
    // A file that cannot be opened throws here, before any decoding, with Qt's reason after the
    // file name.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string(kFileName) + ": " + file.errorString().toStdString());
    return decode(file.readAll());
}

PhonemeScoring::Vocabulary decode(const QByteArray &bytes, const char *source)
{
    return json::decodeDocument<PhonemeScoring::Vocabulary>(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                                           source);
}

} // namespace quendal::PhonemeVocabulary
