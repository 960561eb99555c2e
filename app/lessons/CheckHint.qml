pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The one-line hint under a speaking step for the check states that need words of their own: the
// hold hint, the loading line, or the error card with the step's retry. Nothing otherwise.
//
//   CheckHint { width: parent.width; check: mic.check; retry: function() { mic.retry() } }
Item {
    id: root

    required property SpeakCheck check
    property var retry: null
    property ThemePalette colors: Theme.colors
    readonly property CheckHintModel model: hint

    implicitWidth: 358
    implicitHeight: hint.kind === CheckHintModel.Error ? card.height
                  : hint.kind === CheckHintModel.HoldHint ? held.implicitHeight
                  : hint.kind === CheckHintModel.Preparing ? line.implicitHeight : 0
    visible: hint.kind !== CheckHintModel.None

    CheckHintModel {
        id: hint
        check: root.check
    }

    Text {
        id: held
        objectName: "checkHint.hold"
        visible: hint.kind === CheckHintModel.HoldHint
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: hint.text
        font.pixelSize: TextStyle.subheadline
        color: root.colors.warning
    }

    Row {
        id: line
        objectName: "checkHint.loading"
        visible: hint.kind === CheckHintModel.Preparing
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8

        // A turning symbol in the secondary text colour: a progress indicator that reads in both
        // appearances.
        SymbolImage {
            objectName: "checkHint.progress"
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow.triangle.2.circlepath"
            size: TextStyle.subheadline
            color: root.colors.inkSecondary
            RotationAnimation on rotation {
                running: line.visible
                from: 0
                to: 360
                duration: 1200
                loops: Animation.Infinite
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: hint.text
            font.pixelSize: TextStyle.subheadline
            color: root.colors.inkSecondary
        }
    }

    ErrorCard {
        id: card
        visible: hint.kind === CheckHintModel.Error
        width: root.width
        error: hint.error
        retry: root.retry
    }
}
