import QtQuick
import Quendal

// The heading of a level in the grammar topics' list, given as the list's section delegate. A file
// of its own: Qt 6.4 cannot create a section delegate declared in a bound document.
//
//   ListView { section.property: "level"; section.delegate: GrammarLevelHeading {} }
Component {
    Text {
        required property string section
        x: 20
        topPadding: 16
        bottomPadding: 6
        text: section
        font.pixelSize: TextStyle.footnote
        font.weight: Font.DemiBold
        color: Theme.colors.inkSecondary
    }
}
