pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC
import Quendal

// The answer block of a speaking station: while its task is open, the check's error card (with
// "Skip") or its loading line (with "Skip"); always the microphone dock of the round's
// microphone session, its key only while the task is open, with "Listen" beside it.
Column {
    id: root

    required property RaceViewModel race
    property bool open: false
    property ThemePalette colors: Theme.colors
    readonly property LessonMic mic: root.race.mic

    spacing: 10

    CheckHintModel {
        id: hint
        check: root.mic ? root.mic.check : null
    }

    ErrorCard {
        objectName: "race.speak.error"
        visible: root.open && hint.kind === CheckHintModel.Error
        width: root.width
        error: hint.error
        compact: true
        extra: ["skip"]
        retry: function() { if (root.mic) root.mic.retry() }
        actionHandler: function(action, level) { if (action === "skip") root.race.skip() }
    }
    Row {
        objectName: "race.speak.loading"
        visible: root.open && hint.kind === CheckHintModel.Preparing
        width: root.width
        spacing: 10

        QQC.BusyIndicator {
            id: spinner
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            running: parent.visible
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - spinner.width - skipButton.width - 2 * parent.spacing
            wrapMode: Text.WordWrap
            text: qsTr("The pronunciation check is loading …")
            font.pixelSize: TextStyle.footnote
            color: root.colors.inkSecondary
        }
        SecondaryButtonStyle {
            id: skipButton
            objectName: "race.speak.skip"
            anchors.verticalCenter: parent.verticalCenter
            compact: true
            text: qsTr("Skip")
            onClicked: root.race.skip()
        }
    }

    LessonMicDock {
        objectName: "race.speak.dock"
        visible: root.mic !== null
        width: root.width
        lessonDock: root.race.dock

        SecondaryButtonStyle {
            objectName: "race.listen"
            enabled: root.open
            text: qsTr("Listen")
            systemImage: "speaker.wave.2.fill"
            onClicked: root.race.replay()
        }
    }
}
