pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// Two buttons of a road panel: side by side, 10 points apart, while both fit at their full label
// width; else one above the other, 8 points apart (`swapWhenStacked` puts the second on top).
//
//   RoadButtonPair { firstText: "Resume"; secondText: "Leave road"; onFirstClicked: … }
Item {
    id: root

    property string firstText
    property string firstSymbol
    property bool firstPrimary: false
    property string firstName
    property string secondText
    property string secondSymbol
    property bool secondPrimary: false
    property string secondName
    property bool swapWhenStacked: false
    property ThemePalette colors: Theme.colors

    signal firstClicked()
    signal secondClicked()

    readonly property bool sideBySide: first.implicitWidth + second.implicitWidth + 10 <= width
    readonly property bool secondOnTop: !sideBySide && swapWhenStacked

    implicitHeight: sideBySide ? Math.max(first.implicitHeight, second.implicitHeight)
                               : first.implicitHeight + 8 + second.implicitHeight

    BoundLoader {
        id: first
        width: root.sideBySide ? (root.width - 10) / 2 : root.width
        x: 0
        y: root.secondOnTop ? second.implicitHeight + 8 : 0
        sourceComponent: root.firstPrimary ? primaryFirst : secondaryFirst
    }
    BoundLoader {
        id: second
        width: root.sideBySide ? (root.width - 10) / 2 : root.width
        x: root.sideBySide ? first.width + 10 : 0
        y: root.sideBySide || root.secondOnTop ? 0 : first.implicitHeight + 8
        sourceComponent: root.secondPrimary ? primarySecond : secondarySecond
    }
    Component {
        id: primaryFirst
        PrimaryButtonStyle {
            objectName: root.firstName
            text: root.firstText
            systemImage: root.firstSymbol
            colors: root.colors
            onClicked: root.firstClicked()
        }
    }
    Component {
        id: secondaryFirst
        SecondaryButtonStyle {
            objectName: root.firstName
            text: root.firstText
            systemImage: root.firstSymbol
            colors: root.colors
            onClicked: root.firstClicked()
        }
    }
    Component {
        id: primarySecond
        PrimaryButtonStyle {
            objectName: root.secondName
            text: root.secondText
            systemImage: root.secondSymbol
            colors: root.colors
            onClicked: root.secondClicked()
        }
    }
    Component {
        id: secondarySecond
        SecondaryButtonStyle {
            objectName: root.secondName
            text: root.secondText
            systemImage: root.secondSymbol
            colors: root.colors
            onClicked: root.secondClicked()
        }
    }
}
