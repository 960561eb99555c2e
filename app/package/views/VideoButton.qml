pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quendal

// A how-to video as a card button: fetched on the first tap, played full screen on a later one.
// Not shown, and taking no space, when the package offers the video neither in the learner's
// language nor in German.
//
//   VideoButton { models: app.models; vocabulary: app.vocabulary; videoId: "willkommen"; title: "How Quendal works" }
CardPressStyle {
    id: root

    required property QtObject models
    required property VocabularyStore vocabulary
    property string videoId: "willkommen"
    property string title
    property bool playing: false
    readonly property VideoButtonModel model: buttonModel

    objectName: buttonModel.identifier
    visible: buttonModel.shown
    width: parent ? parent.width : 320
    height: visible ? implicitHeight : 0
    enabled: !buttonModel.downloading
    cornerRadius: 20
    Accessible.name: root.title + ", " + buttonModel.statusText
    onClicked: buttonModel.tap()

    VideoButtonModel {
        id: buttonModel
        models: root.models
        videoId: root.videoId
        nativeLanguage: root.vocabulary ? root.vocabulary.languageCode : ""
        onPlayRequested: root.playing = true
    }

    contentItem: CardModifier {
        padding: 14
        radius: 20
        width: root.width

        Row {
            width: parent.width
            spacing: 10

            SymbolImage {
                id: symbol
                objectName: "video.symbol"
                anchors.verticalCenter: parent.verticalCenter
                name: buttonModel.symbol
                size: TextStyle.title2
                color: root.colors.accent
            }
            Column {
                id: labels
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - symbol.width - 10 - (bar.visible ? bar.width + 10 : 0)
                spacing: 2
                Text {
                    width: parent.width
                    text: root.title
                    font.pixelSize: TextStyle.body
                    font.weight: Font.DemiBold
                    color: root.colors.ink
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "video.status"
                    width: parent.width
                    text: buttonModel.statusText
                    font.pixelSize: TextStyle.caption
                    color: root.colors.inkSecondary
                    elide: Text.ElideRight
                }
            }
            ProgressBar {
                id: bar
                anchors.verticalCenter: parent.verticalCenter
                visible: buttonModel.downloading
                width: 60
                height: 4
                value: buttonModel.progress
            }
        }
    }

    // The full-screen cover: a player made anew for every viewing.
    Popup {
        id: cover
        parent: Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        modal: true
        closePolicy: Popup.CloseOnEscape
        visible: root.playing
        onClosed: root.playing = false
        background: Rectangle { color: "black" }

        contentItem: BoundLoader {
            active: root.playing && buttonModel.installed
            sourceComponent: VideoPlayerView {
                url: buttonModel.videoUrl
                onDismiss: root.playing = false
            }
        }
    }
}
