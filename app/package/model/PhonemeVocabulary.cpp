#include "app/package/model/PhonemeVocabulary.h"

#include <stdexcept>

#include <QFile>

#include "app/package/model/ModelFiles.h"
#include "core/json/StrictJson.h"

namespace quendal::PhonemeVocabulary {

PhonemeScoring::Vocabulary read(const QString &folder)
{
    QFile file(folder + QLatin1Char('/') + ModelFiles::kVocabulary);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(ModelFiles::kVocabulary.toStdString() + ": " + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    return json::decodeDocument<PhonemeScoring::Vocabulary>(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                                           ModelFiles::kVocabulary.toStdString());
}

} // namespace quendal::PhonemeVocabulary
