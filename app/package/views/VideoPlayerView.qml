pragma ComponentBehavior: Bound
import QtQuick
import QtMultimedia
import Quendal

// A downloaded how-to video, full screen on black, playing from the start as soon as it is
// shown, with a close button at the top trailing corner. The player goes with the view: closing
// stops the sound at once.
Rectangle {
    id: root

    required property url url
    readonly property MediaPlayer player: mediaPlayer

    signal dismiss()

    color: "black"
    implicitWidth: 390
    implicitHeight: 844

    // Without any sound output (no sound server) the picture plays alone: the media backend
    // cannot render sound into nothing.
    MediaDevices {
        id: devices
    }
    AudioOutput {
        id: sound
    }
    MediaPlayer {
        id: mediaPlayer
        videoOutput: output
        audioOutput: devices.audioOutputs.length > 0 ? sound : null
    }
    VideoOutput {
        id: output
        objectName: "video.output"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
    }
    Text {
        objectName: "video.close"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 20
        font.family: Symbols.fontFamily
        font.pixelSize: Math.round(TextStyle.title * 1.2)
        text: Symbols.glyph("xmark.circle.fill")
        color: Qt.rgba(1, 1, 1, 0.9)
        Accessible.role: Accessible.Button
        Accessible.name: "Close"
        Accessible.onPressAction: root.dismiss()

        MouseArea {
            anchors.fill: parent
            anchors.margins: -10
            onClicked: root.dismiss()
        }
    }

    Component.onCompleted: {
        mediaPlayer.source = root.url
        mediaPlayer.play()
    }
    Component.onDestruction: {
        mediaPlayer.stop()
        mediaPlayer.source = ""
    }
}
