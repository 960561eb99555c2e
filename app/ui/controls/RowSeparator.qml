pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The hairline at the foot of a list row, inset from its leading edge.
//
//   RowSeparator { visible: root.separator; colors: root.colors }
Rectangle {
    property ThemePalette colors: Theme.colors

    anchors.left: parent.left
    anchors.leftMargin: 16
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    height: 0.5
    color: colors.border
}
