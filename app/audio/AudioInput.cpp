/*
 * Joins domain and code with one blank, for what() and again for sessionText().
 */
#include "app/audio/AudioInput.h"

namespace quendal {

AudioInputError::AudioInputError(const QString &domain, long long code)
    : std::runtime_error((domain + QLatin1Char(' ') + QString::number(code)).toStdString()),
      m_sessionText(domain + QLatin1Char(' ') + QString::number(code))
{
}

} // namespace quendal
