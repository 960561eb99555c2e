pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The frame of an exercise screen: the requirement gate of its `area`, then, once it opens, the
// title over `page`, which fills the rest.
//
//   ExerciseScreen { area: "reading"; title: exercise.title; page: Component { ExerciseScroll { … } } }
Rectangle {
    id: screen

    property Readiness readiness: null
    property ThemePalette colors: Theme.colors
    property string area
    property string title
    property Component page

    implicitWidth: 390
    implicitHeight: 844
    color: colors.background

    RequirementGate {
        anchors.fill: parent
        readiness: screen.readiness
        area: screen.area
        content: Component {
            Item {
                Text {
                    id: navTitle
                    x: 20
                    y: 10
                    width: parent.width - 40
                    horizontalAlignment: Text.AlignHCenter
                    text: screen.title
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: screen.colors.ink
                    elide: Text.ElideRight
                }
                BoundLoader {
                    anchors { left: parent.left; right: parent.right; top: navTitle.bottom; bottom: parent.bottom }
                    sourceComponent: screen.page
                }
            }
        }
    }
}
