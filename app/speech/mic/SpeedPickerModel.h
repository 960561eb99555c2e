#pragma once
// The playback speed choice: three speeds in a fixed order, stored at once in the shared setting
// "playbackRate" that the take players and reference voices read. A stored speed that is none
// of the three selects nothing and stays stored until the learner picks one. SpeedPicker.qml
// lays it out. UI thread only.
#include <array>

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace quendal {

class SpeedPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList labels READ labels CONSTANT)
    // The option of the stored speed, -1 for none.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)

public:
    static constexpr std::array<double, 3> kRates{1.0, 0.75, 0.5};

    explicit SpeedPickerModel(QObject *parent = nullptr);

    QStringList labels() const;
    int selectedIndex() const;

    // Stores the speed of option `index`; other indexes are ignored.
    Q_INVOKABLE void choose(int index);

signals:
    void selectedIndexChanged();
};

} // namespace quendal
