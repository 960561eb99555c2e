pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The settings sheet's videos: the how-to video's button, the space the downloaded videos take,
// and deleting them all (at once, without a question). Shown only while the package manifest
// lists a video.
ListSection {
    id: root

    required property QtObject models
    required property QtObject vocabulary

    visible: section.shown
    height: visible ? implicitHeight : 0
    header: "Videos"
    footer: "Videos load only when you tap them and stay on this device until you delete them here."

    VideosSectionModel {
        id: section
        models: root.models
    }

    Item {
        width: parent.width
        height: video.visible ? video.height + 16 : 0
        VideoButton {
            id: video
            x: 8
            y: 8
            width: parent.width - 16
            models: root.models
            vocabulary: root.vocabulary
            videoId: "willkommen"
            title: "How Quendal works"
        }
    }
    ListRow {
        title: "Downloaded videos"
        value: section.downloadedText
    }
    ListRow {
        objectName: "videos.deleteAll"
        title: "Delete all videos"
        tappable: true
        destructive: true
        separator: false
        enabled: section.deleteEnabled
        onClicked: section.deleteAll()
    }
}
