#pragma once
// The playback speed choice: three speeds in a fixed order, stored at once in the shared setting
// "playbackRate" that the take players and reference voices read. A stored speed that is none
// of the three selects nothing and stays stored until the learner picks one. SpeedPicker.qml
// lays it out. UI thread only.
#include <array>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/speech/SpeechSettings.h"

namespace quendal {

class SpeedPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The learner's shared speech settings (QML: the SpeechSettings singleton).
    Q_PROPERTY(quendal::SpeechSettings *settings READ settings WRITE setSettings NOTIFY settingsChanged REQUIRED FINAL)
    Q_PROPERTY(QStringList labels READ labels CONSTANT)
    // The option of the stored speed, -1 for none.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)

public:
    static constexpr std::array<double, 3> kRates{1.0, 0.75, 0.5};

    // QML's: the settings come as the required property.
    explicit SpeedPickerModel(QObject *parent = nullptr);
    // `settings` must outlive the picker.
    explicit SpeedPickerModel(SpeechSettings &settings, QObject *parent = nullptr);

    SpeechSettings *settings() const { return m_settings; }
    void setSettings(SpeechSettings *settings);

    QStringList labels() const;
    int selectedIndex() const;

    // Stores the speed of option `index`; other indexes (and a picker without settings) are ignored.
    Q_INVOKABLE void choose(int index);

signals:
    void settingsChanged();
    void selectedIndexChanged();

private:
    QPointer<SpeechSettings> m_settings;
};

} // namespace quendal
