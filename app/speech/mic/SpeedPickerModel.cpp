/*
 * Maps a picker's option index to a playback rate and back, holding no selection of its own. A
 * choice is written to the settings, and their change signal makes the selected index read again,
 * so changes made elsewhere show too.
 */
#include "app/speech/mic/SpeedPickerModel.h"

#include "app/foundation/stores/FollowedStore.h"
#include "app/speech/SpeechSettings.h"

namespace quendal {

SpeedPickerModel::SpeedPickerModel(QObject *parent) : QObject(parent) {}

SpeedPickerModel::SpeedPickerModel(SpeechSettings &settings, QObject *parent) : QObject(parent)
{
    setSettings(&settings);
}

void SpeedPickerModel::setSettings(SpeechSettings *settings)
{
    if (!followStore(this, m_settings, settings, [this](SpeechSettings *followed) {
            connect(followed, &SpeechSettings::playbackRateChanged, this, &SpeedPickerModel::selectedIndexChanged);
        }))
        return;
    emit settingsChanged();
    emit selectedIndexChanged();
}

QStringList SpeedPickerModel::labels() const
{
    // Same order as kRates, since an index stands for both.
    return {QStringLiteral("1×"), QStringLiteral("0.75×"), QStringLiteral("0.5×")};
}

int SpeedPickerModel::selectedIndex() const
{
    if (!m_settings)
        return -1;
    const double rate = m_settings->playbackRate();
    // Exact comparison works because 1, 0.75 and 0.5 have exact binary forms; a stored 0.8 gives
    // -1.
    for (std::size_t i = 0; i < kRates.size(); ++i)
        if (kRates[i] == rate)
            return int(i);
    return -1;
}

void SpeedPickerModel::choose(int index)
{
    if (index < 0 || index >= int(kRates.size()) || !m_settings)
        return;
    m_settings->setPlaybackRate(kRates[std::size_t(index)]);
}

} // namespace quendal
