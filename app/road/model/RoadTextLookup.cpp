/*
 * Looks up a UTF-8 key by pointer and length, since a string_view need not end in a zero.
 */
#include "app/road/model/RoadTextLookup.h"

#include <QString>

#include "app/speech/views/ViewText.h"

namespace quendal {

RoadTexts::Lookup applicationRoadTexts()
{
    return [](std::string_view key) {
        return viewtext::localized(QString::fromUtf8(key.data(), qsizetype(key.size()))).toStdString();
    };
}

} // namespace quendal
