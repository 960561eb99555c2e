#include "app/speech/mic/SpeedPickerModel.h"

#include "app/speech/SpeechSettings.h"

namespace quendal {

SpeedPickerModel::SpeedPickerModel(QObject *parent) : QObject(parent)
{
    connect(SpeechSettings::instance(), &SpeechSettings::playbackRateChanged, this,
            &SpeedPickerModel::selectedIndexChanged);
}

QStringList SpeedPickerModel::labels() const
{
    return {QStringLiteral("1×"), QStringLiteral("0.75×"), QStringLiteral("0.5×")};
}

int SpeedPickerModel::selectedIndex() const
{
    const double rate = SpeechSettings::instance()->playbackRate();
    for (std::size_t i = 0; i < kRates.size(); ++i)
        if (kRates[i] == rate)
            return int(i);
    return -1;
}

void SpeedPickerModel::choose(int index)
{
    if (index < 0 || index >= int(kRates.size()))
        return;
    SpeechSettings::instance()->setPlaybackRate(kRates[std::size_t(index)]);
}

} // namespace quendal
