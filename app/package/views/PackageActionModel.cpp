/*
 * Offers the package action button to QML and turns its taps into requests to the readiness.
 * Nothing about the button is stored: content() works it out again on each read. The one piece of
 * state a request leaves behind is the consent size, which opens the question while set and is
 * cleared by an answer or a dismissal.
 */
#include "app/package/views/PackageActionModel.h"

#include <QPointer>

#include "app/package/views/PackageStatusTexts.h"

namespace quendal {

PackageActionModel::PackageActionModel(QObject *parent) : ReadinessViewModel(parent) {}

void PackageActionModel::setInPlaceCellularChoice(bool value)
{
    if (m_inPlaceCellularChoice == value)
        return;
    m_inPlaceCellularChoice = value;
    emit changed();
}

PackageActionContent PackageActionModel::content() const
{
    const Readiness *r = readiness();
    if (!r)
        return {};
    return PackageActionContent::make(r->packageStatus(), r->network().kind(), m_inPlaceCellularChoice);
}

PackageActionModel::Kind PackageActionModel::kind() const
{
    switch (content().kind) {
    case PackageActionContent::Kind::single: return Kind::Single;
    case PackageActionContent::Kind::cellularChoice: return Kind::CellularChoice;
    case PackageActionContent::Kind::none: break;
    }
    return Kind::None;
}

QString PackageActionModel::consentMessage() const
{
    return QStringLiteral("%1. Over Wi-Fi it uses no mobile data; the download then waits for Wi-Fi.")
        .arg(PackageStatusTexts::size(m_consentBytes.value_or(0)));
}

void PackageActionModel::tap()
{
    const PackageActionContent c = content();
    if (c.kind == PackageActionContent::Kind::single)
        request(c.allowCellular);
}

void PackageActionModel::chooseCellular(bool allow)
{
    // Closed before the new request: in the other order, a "needs consent" answer given at once
    // would have its size wiped.
    setConsentBytes(std::nullopt);
    request(allow);
}

void PackageActionModel::request(std::optional<bool> allowCellular, std::function<void()> done)
{
    Readiness *r = readiness();
    if (!r) {
        if (done)
            done();
        return;
    }
    // The answer may come after this object is destroyed. The pointer is then null and the consent
    // step is skipped, but done still runs.
    QPointer<PackageActionModel> self(this);
    r->requestPackage(allowCellular, [self, done](Readiness::FetchOutcome outcome) {
        if (self && outcome.which == Readiness::FetchOutcome::Case::needsCellularConsent)
            self->setConsentBytes(outcome.bytes);
        if (done)
            done();
    });
}

void PackageActionModel::setConsentBytes(std::optional<qint64> bytes)
{
    if (m_consentBytes == bytes)
        return;
    m_consentBytes = bytes;
    emit consentChanged();
}

} // namespace quendal
