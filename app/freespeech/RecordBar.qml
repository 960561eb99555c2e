pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The bottom bar of a speaking screen: the hold-to-record button and the line saying what it
// does now, on the bar material over what scrolls under it (`backdrop`; the card colour without
// one). Its parts are named "<name>.record" and "<name>.status".
//
//   RecordBar { name: "freeSpeech"; recording: speech.take.stage === SpeakingTake.Recording; status: speech.status
//               backdrop: underBar; onPress: speech.startRecording(); onRelease: speech.finishRecording() }
Item {
    id: bar
    required property string name
    required property bool recording
    required property string status
    property ThemePalette colors: Theme.colors
    // The bottom safe-area inset the bar stands on: its material reaches under it, its content
    // stays above it.
    property real safeBottom: 0
    property MaterialBackdrop backdrop: null

    signal press()
    signal release()

    height: barColumn.implicitHeight + 14 + bar.safeBottom
    BarMaterial {
        anchors.fill: parent
        backdrop: bar.backdrop
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 1
        color: bar.colors.border
    }
    Column {
        id: barColumn
        y: 8
        width: parent.width
        spacing: 6
        RecordButton {
            objectName: bar.name + ".record"
            anchors.horizontalCenter: parent.horizontalCenter
            isRecording: bar.recording
            onPress: bar.press()
            onRelease: bar.release()
        }
        Text {
            objectName: bar.name + ".status"
            anchors.horizontalCenter: parent.horizontalCenter
            text: bar.status
            font.pixelSize: TextStyle.caption
            color: bar.colors.inkSecondary
        }
    }
}
