pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A word's review box as six dots, boxes 1 to 6 from the left: the dots up to the box are filled,
// violet while the word is learned and green from box 4 (mastered) on; the rest are empty.
//
//   BoxDots { box: 3 }
Row {
    id: root

    property int box: 0
    property ThemePalette colors: Theme.colors
    // The review boxes of the schedule (its six intervals).
    readonly property int boxCount: 6

    spacing: 3
    Accessible.role: Accessible.StaticText
    Accessible.name: "Level " + box + " of " + boxCount

    Repeater {
        model: root.boxCount
        Rectangle {
            required property int index
            objectName: "boxDots.dot" + (index + 1)
            width: 6
            height: 6
            radius: 3
            antialiasing: true
            color: index + 1 > root.box ? root.colors.secondaryFill
                                        : (root.box >= 4 ? root.colors.success : root.colors.accent)
            Accessible.ignored: true
        }
    }
}
