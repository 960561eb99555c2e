#pragma once
// The decisions of the settings sheet's videos section: whether it shows, the space the
// downloaded videos take, and deleting them all. VideosSettingsSection.qml lays it out. UI
// thread only.
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/package/views/PackageViewModel.h"

namespace quendal {

class VideosSectionModel : public quendal::PackageViewModel {
    Q_OBJECT
    QML_ELEMENT
    // Input: models (PackageViewModel).
    // A manifest is held and lists at least one video.
    Q_PROPERTY(bool shown READ shown NOTIFY changed FINAL)
    // The downloaded videos' size in file style.
    Q_PROPERTY(QString downloadedText READ downloadedText NOTIFY changed FINAL)
    Q_PROPERTY(bool deleteEnabled READ deleteEnabled NOTIFY changed FINAL)

public:
    explicit VideosSectionModel(QObject *parent = nullptr);

    bool shown() const;
    QString downloadedText() const;
    bool deleteEnabled() const { return models() && models()->downloadedVideoBytes() != 0; }

    // Deletes every installed video of every identifier and language the manifest lists, at
    // once; videos that are loading or not on the device are left alone.
    Q_INVOKABLE void deleteAll();
};

} // namespace quendal
