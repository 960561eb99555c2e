pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The strip at the bottom of the one-word speaking screens: the check's status line with the
// capture-mode chip, then the caller's content beside the microphone key. It owns no audio and
// no check logic: it reports the learner's gestures through its signals and calls `modeChange`
// after each change of the capture mode.
//
//   MicDock {
//       check: speakCheck; models: app.models; note: "Say the word"
//       onListen: …; onPress: …; onRelease: …; onModeChange: …
//       WordLabel { anchors.fill: parent }   // the leading content
//   }
Rectangle {
    id: root

    property SpeakCheck check: null
    property QtObject models: null
    property string note
    property bool showsMic: true
    // The host paused listening: the key shows it.
    property bool paused: false
    property ThemePalette colors: Theme.colors
    default property alias leading: leadingArea.data
    readonly property MicDockModel model: dock

    signal listen()
    signal press()
    signal release()
    signal modeChange()

    implicitWidth: 390
    implicitHeight: column.implicitHeight + 20
    height: implicitHeight
    color: colors.card

    MicDockModel {
        id: dock
        settings: SpeechSettings
        check: root.check
        models: root.models
        note: root.note
        onModeChange: root.modeChange()
    }

    Rectangle {
        objectName: "mic.hairline"
        width: parent.width
        height: 0.5
        color: root.colors.border
    }

    Column {
        id: column
        x: 16
        y: 10
        width: root.width - 32
        spacing: 8

        Item {
            width: column.width
            height: Math.max(status.height, chip.implicitHeight)
            visible: root.showsMic

            FontMetrics {
                id: statusMetrics
                font: status.font
            }
            // At most three lines: a longer text first shrinks to 85 % of its size, then is cut short.
            Text {
                id: status
                objectName: "mic.status"
                width: parent.width - chip.width - 10
                height: Math.min(implicitHeight, Math.ceil(statusMetrics.lineSpacing * 3))
                anchors.verticalCenter: parent.verticalCenter
                text: dock.statusText
                color: root.colors[dock.statusTone]
                font.pixelSize: TextStyle.subheadline
                font.weight: Font.DemiBold
                fontSizeMode: Text.Fit
                minimumPixelSize: Math.round(TextStyle.subheadline * 0.85)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            MicModeChip {
                id: chip
                objectName: "mic.mode"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                enabled: !dock.assessing
                symbol: dock.chipSymbol
                title: dock.chipTitle
                accessibleName: dock.chipAccessibleName
                onToggled: dock.toggleMode()
            }
        }

        Item {
            width: column.width
            height: Math.max(1, leadingArea.childrenRect.height, root.showsMic ? key.height : 0)

            // The caller's content over the free width; the key stays at the right edge.
            Item {
                id: leadingArea
                width: parent.width - (root.showsMic ? key.width + 12 : 0)
                height: parent.height
            }
            MicKey {
                id: key
                objectName: "mic.key"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: root.showsMic
                check: root.check
                autoListen: dock.autoListen
                paused: root.paused
                onTap: root.listen()
                onPress: root.press()
                onRelease: root.release()
            }
        }
    }
}
