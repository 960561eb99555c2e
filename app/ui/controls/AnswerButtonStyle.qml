pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// An answer option. `answerState` is set by the screen: "idle" (not judged), "right" (shown as correct),
// "wrong" (chosen wrongly) or "dimmed" (out of play); any other text draws as idle. The label keeps the
// font the screen gives it.
T.Button {
    id: control

    property string answerState: "idle"
    property ThemePalette colors: Theme.colors

    readonly property bool isRight: answerState === "right"
    readonly property bool isWrong: answerState === "wrong"
    readonly property bool judged: isRight || isWrong
    readonly property color stateColor: isRight ? colors.success : isWrong ? colors.danger : colors.border

    onAnswerStateChanged: {
        if (!/^(idle|right|wrong|dimmed)$/.test(answerState))
            console.warn("AnswerButtonStyle: unknown answer state", answerState)
    }

    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(52, implicitContentHeight + topPadding + bottomPadding)
    opacity: answerState === "dimmed" ? 0.4 : 1.0

    font.pixelSize: TextStyle.body

    contentItem: Item {
        id: content
        // The label's own width on one line, measured apart from it, not the width it was last
        // wrapped to: a button sized by its content (a chip in a Flow) would otherwise shrink to
        // a sliver its words spill out of, and the label's fitted size would feed back into it.
        implicitWidth: labelWidth + (mark.visible ? mark.width + row.spacing : 0)
        implicitHeight: row.implicitHeight
        readonly property real labelWidth: Math.ceil(metrics.advanceWidth) + 1

        TextMetrics {
            id: metrics
            font: control.font
            text: control.text
        }
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8

            Text {
                id: label
                text: control.text
                font: control.font
                color: control.isWrong ? control.colors.danger : control.colors.ink
                wrapMode: Text.WordWrap
                // A single word too long for the button (beside its mark) shrinks rather than spill.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.floor(control.font.pixelSize * 0.7)
                width: Math.min(content.labelWidth, control.availableWidth - (mark.visible ? mark.width + row.spacing : 0))
                anchors.verticalCenter: parent.verticalCenter
            }
            SymbolImage {
                id: mark
                name: control.isRight ? "checkmark.circle.fill" : control.isWrong ? "xmark.circle.fill" : ""
                size: TextStyle.title3
                font.weight: Font.Bold
                color: control.stateColor
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 14
            antialiasing: true
            color: control.judged ? Qt.rgba(control.stateColor.r, control.stateColor.g, control.stateColor.b, 0.22)
                                  : control.colors.card
        }
        PressTint {
            anchors.fill: parent
            radius: 14
            pressed: control.pressed
            pressedOpacity: 0.06
            color: control.colors.ink
            duration: 150
        }
        Rectangle {
            anchors.fill: parent
            radius: 14
            antialiasing: true
            color: "transparent"
            border.width: control.judged ? 3 : 1
            border.color: control.stateColor
        }
    }
}
