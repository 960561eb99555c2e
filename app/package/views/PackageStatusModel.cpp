/*
 * Feeds the readiness's current state into PackageStatusContent::make on each read, caching
 * nothing, so a property is up to date whenever it is read again after changed().
 */
#include "app/package/views/PackageStatusModel.h"

namespace quendal {

PackageStatusModel::PackageStatusModel(QObject *parent) : ReadinessViewModel(parent) {}

void PackageStatusModel::setStyle(const QString &style)
{
    if (m_style == style)
        return;
    m_style = style;
    emit changed();
}

PackageStatusContent PackageStatusModel::content() const
{
    const Readiness *r = readiness();
    const std::optional<PackageStatusStyle> style = packageStatusStyleFromName(m_style);
    if (!r || !style)
        return {};
    return PackageStatusContent::make(*style, r->packageStatus(), r->network().kind(), r->language(),
                                      PackageUpdateFacts::of(r->models()));
}

// Without a readiness there is nothing to check, but done still runs, at once, so a caller waiting
// for it is not left hanging.
void PackageStatusModel::checkNow(ModelStore::Done done)
{
    Readiness *r = readiness();
    if (!r) {
        if (done)
            done();
        return;
    }
    // checkForUpdate does nothing unless the store is ready; forced, the hourly interval is off.
    r->models().checkForUpdate(true, std::move(done));
}

} // namespace quendal
