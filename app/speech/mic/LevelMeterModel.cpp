/*
 * Derives a meter's fill, colour name and spoken value from a stored level and peak, computing
 * them afresh at each read. The setters drop an unchanged value, so bindings are only woken by a
 * real change.
 */
#include "app/speech/mic/LevelMeterModel.h"

#include "core/audio/LevelMeter.h"

namespace quendal {

LevelMeterModel::LevelMeterModel(QObject *parent) : QObject(parent)
{
    // The tone depends on both level and peak, so a change of either announces it, even when the
    // colour stays the same.
    connect(this, &LevelMeterModel::levelChanged, this, &LevelMeterModel::toneChanged);
    connect(this, &LevelMeterModel::peakChanged, this, &LevelMeterModel::toneChanged);
}

void LevelMeterModel::setLevelDBFS(double level)
{
    if (level == m_level)
        return;
    m_level = level;
    emit levelChanged();
}

void LevelMeterModel::setPeakDBFS(double peak)
{
    if (peak == m_peak)
        return;
    m_peak = peak;
    emit peakChanged();
}

double LevelMeterModel::fill() const { return LevelMeter::fillFraction(m_level); }

QString LevelMeterModel::tone() const
{
    switch (LevelMeter::tone(m_level, m_peak)) {
    case LevelMeter::Tone::red: return QStringLiteral("red");
    case LevelMeter::Tone::yellow: return QStringLiteral("yellow");
    case LevelMeter::Tone::green: break;
    }
    return QStringLiteral("green");
}

QString LevelMeterModel::accessibleValue() const
{
    return tr("%1 dB").arg(QString::fromStdString(LevelMeter::wholeDecibels(m_level)));
}

} // namespace quendal
