/*
 * Shows the verdict on a recording and, when it is ok, the softer warnings found in its
 * measurement. Verdict and measurement are set independently and in any order; each change
 * rebuilds the warning rows before its signal goes out. QML reaches both through text and map
 * forms, which are converted here and handed to the typed setters.
 */
#include "app/speech/mic/QualityBannerModel.h"

#include <array>

#include <QCoreApplication>
#include <QtDebug>

#include "core/audio/QualityGate.h"

namespace quendal {

namespace {

// The verdicts setQualityText can find by name; one left out of this list could not be set from
// QML.
constexpr std::array kQualities{RecordingQuality::ok,       RecordingQuality::noSpeech,   RecordingQuality::tooQuiet,
                                RecordingQuality::tooLoud,  RecordingQuality::tooNoisy,   RecordingQuality::cutOffStart,
                                RecordingQuality::cutOffEnd, RecordingQuality::tooShort};

// The gate's messages are the catalogue's keys.
QString localized(RecordingQuality quality)
{
    // Outside the class this name means the gate's free function; inside, the member message would
    // hide it. The view is copied into a string below because translate needs a terminated text.
    const std::string_view text = message(quality);
    return QCoreApplication::translate("RecordingQuality", std::string(text).c_str());
}

} // namespace

// The keys must stay the same as those measurementFromVariant looks up, or a value is lost on the
// way back.
QVariantMap measurementToVariant(const AudioMeasurement &m)
{
    return {{QStringLiteral("duration"), m.duration},
            {QStringLiteral("peakDBFS"), m.peakDBFS},
            {QStringLiteral("clippedRatio"), m.clippedRatio},
            {QStringLiteral("noiseFloorDBFS"), m.noiseFloorDBFS},
            {QStringLiteral("noiseSpreadDB"), m.noiseSpreadDB},
            {QStringLiteral("speechLevelDBFS"), m.speechLevelDBFS},
            {QStringLiteral("speechRatio"), m.speechRatio},
            {QStringLiteral("activeSeconds"), m.activeSeconds},
            {QStringLiteral("fastestFallDB"), m.fastestFallDB},
            {QStringLiteral("startsAbruptly"), m.startsAbruptly},
            {QStringLiteral("endsAbruptly"), m.endsAbruptly}};
}

std::optional<AudioMeasurement> measurementFromVariant(const QVariantMap &fields)
{
    // Only an empty map means no measurement; a map holding nothing but unknown keys still yields
    // one, with its numbers at their defaults.
    if (fields.isEmpty())
        return std::nullopt;
    AudioMeasurement m;
    // Writes only when the key is present, so an absent number keeps its default. A value that
    // cannot be converted becomes 0.
    const auto number = [&](const char *name, double &field) {
        const QVariant value = fields.value(QString::fromLatin1(name));
        if (value.isValid())
            field = value.toDouble();
    };
    number("duration", m.duration);
    number("peakDBFS", m.peakDBFS);
    number("clippedRatio", m.clippedRatio);
    number("noiseFloorDBFS", m.noiseFloorDBFS);
    number("noiseSpreadDB", m.noiseSpreadDB);
    number("speechLevelDBFS", m.speechLevelDBFS);
    number("speechRatio", m.speechRatio);
    number("activeSeconds", m.activeSeconds);
    number("fastestFallDB", m.fastestFallDB);
    // An absent flag reads as false, since an invalid variant converts to that.
    m.startsAbruptly = fields.value(QStringLiteral("startsAbruptly")).toBool();
    m.endsAbruptly = fields.value(QStringLiteral("endsAbruptly")).toBool();
    return m;
}

QualityBannerModel::QualityBannerModel(QObject *parent)
    : QObject(parent), m_warnings({QByteArrayLiteral("message")}, QByteArrayLiteral("message"))
{
}

void QualityBannerModel::setQuality(RecordingQuality quality)
{
    if (quality == m_quality)
        return;
    m_quality = quality;
    // Done before the signal so that its handlers find rows matching the new verdict.
    updateWarnings();
    emit qualityChanged();
}

void QualityBannerModel::setMeasurement(std::optional<AudioMeasurement> measurement)
{
    if (measurement == m_measurement)
        return;
    m_measurement = measurement;
    // A measurement that arrives under a rejecting verdict is kept but gives no rows; they appear
    // once the verdict turns ok.
    updateWarnings();
    emit measurementChanged();
}

QString QualityBannerModel::message() const { return localized(m_quality); }

QString QualityBannerModel::symbol() const
{
    return ok() ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.triangle.fill");
}

QStringList QualityBannerModel::warningMessages() const
{
    QStringList out;
    if (ok() && m_measurement)
        for (const RecordingQuality warning : QualityGate::warnings(*m_measurement))
            out.append(localized(warning));
    return out;
}

void QualityBannerModel::updateWarnings()
{
    QList<QVariantMap> rows;
    for (const QString &text : warningMessages())
        rows.append(QVariantMap{{QStringLiteral("message"), text}});
    m_warnings.setRows(rows);
}

QString QualityBannerModel::qualityText() const { return QString::fromLatin1(caseName(m_quality)); }

void QualityBannerModel::setQualityText(const QString &name)
{
    // The match is exact, letter case included; without one the current verdict stays.
    for (const RecordingQuality quality : kQualities)
        if (name == QLatin1String(caseName(quality))) {
            setQuality(quality);
            return;
        }
    qWarning() << "QualityBannerModel: no recording quality named" << name;
}

QVariantMap QualityBannerModel::measurementVariant() const
{
    return m_measurement ? measurementToVariant(*m_measurement) : QVariantMap();
}

void QualityBannerModel::setMeasurementVariant(const QVariantMap &fields) { setMeasurement(measurementFromVariant(fields)); }

} // namespace quendal
