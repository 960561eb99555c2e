#pragma once
// The quality banner of one take: the gate's verdict as its message with a green check (ok) or an
// orange warning, and, for an accepted take with a measurement, the soft warnings the gate finds
// in it, in the gate's order. Every text is a message of the gate. QualityBanner.qml lays it out.
// UI thread only.
#include <optional>

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "core/audio/AudioMeasurement.h"
#include "core/audio/RecordingQuality.h"

namespace quendal {

// A measurement from its field names (those of AudioMeasurement); missing fields keep their
// defaults. None for an empty map.
std::optional<AudioMeasurement> measurementFromVariant(const QVariantMap &fields);
// The measurement by its field names, as measurementFromVariant reads it.
QVariantMap measurementToVariant(const AudioMeasurement &m);

class QualityBannerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The verdict's case name ("ok", "tooQuiet", …); unknown names are ignored.
    Q_PROPERTY(QString quality READ qualityText WRITE setQualityText NOTIFY qualityChanged)
    // The take's measurement by field name, or an empty map for none.
    Q_PROPERTY(QVariantMap measurement READ measurementVariant WRITE setMeasurementVariant NOTIFY measurementChanged)
    Q_PROPERTY(bool ok READ ok NOTIFY qualityChanged)
    Q_PROPERTY(QString message READ message NOTIFY qualityChanged)
    Q_PROPERTY(QString symbol READ symbol NOTIFY qualityChanged)
    // The palette colour of the symbol: "success" or "warning".
    Q_PROPERTY(QString tone READ tone NOTIFY qualityChanged)
    // One row per soft warning, role "message".
    Q_PROPERTY(QObject *warnings READ warningsObject CONSTANT)

public:
    explicit QualityBannerModel(QObject *parent = nullptr);

    RecordingQuality quality() const { return m_quality; }
    void setQuality(RecordingQuality quality);
    const std::optional<AudioMeasurement> &measurement() const { return m_measurement; }
    void setMeasurement(std::optional<AudioMeasurement> measurement);

    bool ok() const { return m_quality == RecordingQuality::ok; }
    QString message() const;
    QString symbol() const;
    QString tone() const { return ok() ? QStringLiteral("success") : QStringLiteral("warning"); }
    // The warning messages shown, in order.
    QStringList warningMessages() const;
    RecordListModel &warnings() { return m_warnings; }

signals:
    void qualityChanged();
    void measurementChanged();

private:
    QString qualityText() const;
    void setQualityText(const QString &name);
    QVariantMap measurementVariant() const;
    void setMeasurementVariant(const QVariantMap &fields);
    QObject *warningsObject() { return &m_warnings; }
    void updateWarnings();

    RecordingQuality m_quality = RecordingQuality::ok;
    std::optional<AudioMeasurement> m_measurement;
    RecordListModel m_warnings;
};

} // namespace quendal
