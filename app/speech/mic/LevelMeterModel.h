#pragma once
// The live input meter: how much of the track the level fills, the colour that warns of clipping
// or a voice too quiet for the check, and what a screen reader says. LevelMeter.qml draws it.
// UI thread only.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quendal {

class LevelMeterModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The recorder's level (RMS) and peak in dBFS.
    Q_PROPERTY(double levelDBFS READ levelDBFS WRITE setLevelDBFS NOTIFY levelChanged)
    Q_PROPERTY(double peakDBFS READ peakDBFS WRITE setPeakDBFS NOTIFY peakChanged)
    // 0 … 1 of the track's width.
    Q_PROPERTY(double fill READ fill NOTIFY levelChanged)
    // The platform colour of the bar: "red", "yellow" or "green".
    Q_PROPERTY(QString tone READ tone NOTIFY toneChanged)
    Q_PROPERTY(QString accessibleValue READ accessibleValue NOTIFY levelChanged)

public:
    explicit LevelMeterModel(QObject *parent = nullptr);

    double levelDBFS() const { return m_level; }
    void setLevelDBFS(double level);
    double peakDBFS() const { return m_peak; }
    void setPeakDBFS(double peak);

    double fill() const;
    QString tone() const;
    QString accessibleValue() const;

signals:
    void levelChanged();
    void peakChanged();
    void toneChanged();

private:
    double m_level = -120;
    double m_peak = -120;
};

} // namespace quendal
