pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The progress header of a lesson or a unit: one capsule per step or block (green before the
// running one, accent for it, sunken after it), the line under it, and the skip key when asked.
//
//   LessonFlowHeader { segments: flow.segments; line: flow.stepLine; showsSkip: !flow.done; onSkip: flow.advance() }
Item {
    id: root

    required property var segments
    property string line
    // Whether the header has a skip key at all (a lesson's has, a unit's has not), and whether it
    // shows now.
    property bool hasSkip: true
    property bool showsSkip: false
    property ThemePalette colors: Theme.colors

    signal skip()

    implicitWidth: 390
    implicitHeight: row.implicitHeight + 6 + 10

    Row {
        id: row
        x: 20
        y: 6
        width: parent.width - 40
        spacing: 12

        Column {
            id: column
            width: row.width - (skipButton.visible ? skipButton.width + row.spacing : 0)
            spacing: 6
            anchors.verticalCenter: parent.verticalCenter

            Row {
                id: capsules
                width: parent.width
                spacing: 4
                Repeater {
                    model: root.segments
                    Rectangle {
                        required property string mark
                        objectName: "progress.segment"
                        width: (capsules.width - capsules.spacing * (root.segments.count - 1)) / Math.max(root.segments.count, 1)
                        height: 6
                        radius: 3
                        color: mark === "done" ? root.colors.success
                             : mark === "current" ? root.colors.accent : root.colors.secondaryFill
                    }
                }
            }
            Text {
                objectName: "progress.line"
                visible: root.line !== ""
                text: root.line
                font.pixelSize: TextStyle.footnote
                font.weight: Font.DemiBold
                color: root.colors.inkSecondary
            }
        }
        BoundLoader {
            id: skipButton
            active: root.hasSkip
            visible: root.showsSkip
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: IconButtonStyle {
                objectName: "lesson.skip"
                size: 38
                systemImage: "forward.fill"
                Accessible.name: qsTr("Skip this step")
                onClicked: root.skip()
            }
        }
    }
}
