/*
 * Derives the gate's outputs from content(), which is built anew on each read from the readiness
 * and the area text; the area is the one value stored here. Without content the two sides differ:
 * opens() answers true, while the texts fall back to a default NeedsPackageContent.
 */
#include "app/package/views/RequirementGateModel.h"

namespace quendal {

RequirementGateModel::RequirementGateModel(QObject *parent) : ReadinessViewModel(parent) {}

void RequirementGateModel::setArea(const QString &area)
{
    if (m_area == area)
        return;
    m_area = area;
    emit changed();
}

std::optional<NeedsPackageContent> RequirementGateModel::content() const
{
    const Readiness *r = readiness();
    const std::optional<FeatureArea> area = featureAreaFromRaw(m_area.toStdString());
    if (!r || !area)
        return std::nullopt;
    return NeedsPackageContent::make(*area, r->capabilities(), r->packageStatus(), r->speech().state(), r->language());
}

// With a readiness but an unrecognised area, content() is empty, so opens() is true and drawn() is
// false: the screen shows and the notice does not.
bool RequirementGateModel::opens() const
{
    // An area this build does not know is not held back.
    const std::optional<NeedsPackageContent> c = content();
    return !c || c->opens;
}

QString RequirementGateModel::symbol() const { return content().value_or(NeedsPackageContent{}).symbol; }
QString RequirementGateModel::symbolColor() const { return content().value_or(NeedsPackageContent{}).symbolColor; }
QString RequirementGateModel::title() const { return content().value_or(NeedsPackageContent{}).title; }
bool RequirementGateModel::forSpeech() const { return content().value_or(NeedsPackageContent{}).forSpeech; }
QString RequirementGateModel::hint() const { return content().value_or(NeedsPackageContent{}).hint; }

} // namespace quendal
