/*
 * Maps each case to a fixed word; a failed state wraps its failure's text, giving for example
 * failed(session("QAudio 2")), with the inner text inserted unescaped.
 */
#include "app/audio/RecorderState.h"

namespace quendal {

QString RecorderFailure::text() const
{
    // Without a default label, compilers can warn here about a newly added case.
    switch (m_case) {
    case Case::session: return QStringLiteral("session(\"%1\")").arg(m_text);
    case Case::noInput: return QStringLiteral("noInput");
    case Case::formatUnsupported: return QStringLiteral("formatUnsupported");
    }
    return {};
}

QString RecorderState::text() const
{
    switch (m_case) {
    case Case::failed: return QStringLiteral("failed(") + m_failure.text() + QLatin1Char(')');
    case Case::idle: return QStringLiteral("idle");
    case Case::requestingPermission: return QStringLiteral("requestingPermission");
    case Case::recording: return QStringLiteral("recording");
    case Case::finished: return QStringLiteral("finished");
    case Case::denied: return QStringLiteral("denied");
    }
    return {};
}

} // namespace quendal
