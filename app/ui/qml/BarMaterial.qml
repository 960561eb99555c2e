import QtQuick
import Quendal

// The material of a bottom bar: what scrolls under the bar, blurred under the theme's card colour,
// mostly opaque so the bar's own texts stay clear; the plain card colour without a backdrop.
//
//   BarMaterial { anchors.fill: parent; backdrop: underBar }
MaterialBackground {
    id: root

    property ThemePalette colors: Theme.colors

    tint: Qt.rgba(root.colors.card.r, root.colors.card.g, root.colors.card.b, 0.92)
    fill: root.colors.card
}
