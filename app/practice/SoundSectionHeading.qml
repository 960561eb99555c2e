import QtQuick
import Quendal

// The heading of a section in the sound topics' list, given as the list's section delegate. A file
// of its own: Qt 6.4 cannot create a section delegate declared in a bound document.
//
//   ListView { section.property: "section"; section.delegate: SoundSectionHeading {} }
Component {
    Text {
        required property string section
        width: ListView.view.width - 32
        topPadding: 16
        bottomPadding: 6
        leftPadding: 4
        text: section
        font.pixelSize: TextStyle.footnote
        font.weight: Font.DemiBold
        font.capitalization: Font.AllUppercase
        color: Theme.colors.inkSecondary
    }
}
