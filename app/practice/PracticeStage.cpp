/*
 * Gives each practice stage its fixed name as text.
 */
#include "app/practice/PracticeStage.h"

namespace quendal {

QString stageName(PracticeStage stage)
{
    switch (stage) {
    case PracticeStage::choose:
        return QStringLiteral("choose");
    case PracticeStage::ready:
        return QStringLiteral("ready");
    case PracticeStage::recording:
        return QStringLiteral("recording");
    case PracticeStage::result:
        return QStringLiteral("result");
    }
    // Reached only by a value outside the enum's names; the result is a null string.
    return {};
}

} // namespace quendal
