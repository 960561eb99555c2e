/*
 * Keeps a copy of the one error a banner shows, chosen from an error centre by a list of areas. A
 * new centre, a new list and the centre's openChanged all lead to update(), which chooses again
 * and signals only a difference. The QML setters turn loose objects and texts into typed values
 * and hand them to the C++ setters. dismiss() leaves the copy alone: the banner follows when the
 * centre announces the change.
 */
#include "app/foundation/errors/ErrorBannerModel.h"

#include "app/foundation/errors/ErrorCenter.h"

namespace quendal {

ErrorBannerModel::ErrorBannerModel(QObject *parent) : QObject(parent) {}

void ErrorBannerModel::setCenter(ErrorCenter *center)
{
    if (m_center == center)
        return;
    QObject::disconnect(m_centerConnection);
    m_center = center;
    if (center) {
        m_centerConnection = connect(center, &ErrorCenter::openChanged, this, &ErrorBannerModel::update);
        // A centre that goes away takes its banner with it.
        connect(center, &QObject::destroyed, this, &ErrorBannerModel::update);
    }
    emit centerChanged();
    update();
}

QObject *ErrorBannerModel::centerObject() const
{
    return m_center.data();
}

void ErrorBannerModel::setCenterObject(QObject *center)
{
    auto *typed = qobject_cast<ErrorCenter *>(center);
    if (center && !typed)
        qWarning("ErrorBanner: center is not an error centre; nothing is shown");
    setCenter(typed);
}

void ErrorBannerModel::setAreas(const QList<ErrorArea> &areas)
{
    if (m_areas == areas)
        return;
    m_areas = areas;
    emit areasChanged();
    update();
}

QStringList ErrorBannerModel::areaTexts() const
{
    QStringList texts;
    for (const ErrorArea area : m_areas)
        texts.append(rawValue(area));
    return texts;
}

void ErrorBannerModel::setAreaTexts(const QStringList &texts)
{
    QList<ErrorArea> areas;
    for (const QString &text : texts) {
        if (const auto area = errorAreaFromRaw(text))
            areas.append(*area);
        else
            qWarning("ErrorBanner: unknown area \"%s\" left out", qUtf8Printable(text));
    }
    setAreas(areas);
}

QVariant ErrorBannerModel::errorVariant() const
{
    return m_error ? QVariant::fromValue(*m_error) : QVariant();
}

QString ErrorBannerModel::areaText() const
{
    return m_error ? rawValue(m_error->area) : QString();
}

QString ErrorBannerModel::errorId() const
{
    return m_error ? m_error->idText() : QString();
}

void ErrorBannerModel::dismiss()
{
    if (m_center && m_error)
        m_center->clear(m_error->area);
}

void ErrorBannerModel::update()
{
    std::optional<AppError> shown;
    // A destroyed centre is already null in the QPointer when its destroyed signal arrives, so
    // this step is skipped and the banner empties.
    if (m_center) {
        for (const ErrorArea area : m_areas) {
            // The assignment inside the condition keeps the first hit: with areas speech, video
            // and only video open, the first pass leaves shown empty and the second stops at
            // video's error.
            if ((shown = m_center->openError(area)))
                break;
        }
    }
    if (shown == m_error)
        return;
    m_error = std::move(shown);
    emit errorChanged();
}

} // namespace quendal
