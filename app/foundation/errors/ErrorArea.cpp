#include "app/foundation/errors/ErrorArea.h"

namespace quendal {
namespace {

struct AreaRow {
    ErrorArea area;
    const char *name;
    Diagnostics::Area log;
};

constexpr AreaRow kAreas[] = {
    {ErrorArea::package, "package", Diagnostics::Area::package},
    {ErrorArea::video, "video", Diagnostics::Area::video},
    {ErrorArea::speech, "speech", Diagnostics::Area::speech},
    {ErrorArea::microphone, "microphone", Diagnostics::Area::mic},
    {ErrorArea::check, "check", Diagnostics::Area::check},
    {ErrorArea::voice, "voice", Diagnostics::Area::voice},
    {ErrorArea::race, "race", Diagnostics::Area::race},
    {ErrorArea::content, "content", Diagnostics::Area::content},
    {ErrorArea::storage, "storage", Diagnostics::Area::store},
    {ErrorArea::translate, "translate", Diagnostics::Area::ui},
};

const AreaRow &row(ErrorArea area)
{
    return kAreas[static_cast<int>(area)];
}

} // namespace

QString rawValue(ErrorArea area)
{
    return QString::fromLatin1(row(area).name);
}

std::optional<ErrorArea> errorAreaFromRaw(const QString &raw)
{
    for (const AreaRow &r : kAreas)
        if (raw == QLatin1String(r.name))
            return r.area;
    return std::nullopt;
}

Diagnostics::Area logArea(ErrorArea area)
{
    return row(area).log;
}

} // namespace quendal
