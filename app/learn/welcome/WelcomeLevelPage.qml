pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The welcome's level page: a card per level, and the level test for the unsure. WelcomeView
// pushes it by file, so nothing of it is compiled before the learner gets here.
//
//   stack.push(Qt.createComponent("WelcomeLevelPage.qml"), { welcome: model })
WelcomePage {
    id: page

    required property WelcomeViewModel welcome

    // The level test was asked for.
    signal placementRequested()

    objectName: "welcome.page.level"
    title: "Your level"
    ListSection {
        width: parent.width
        header: "Your level"
        footer: "Tap your level to continue. Only the content for your level is loaded; you can change the level later in the settings."
        Repeater {
            model: page.welcome.levels
            delegate: WelcomeLevelCard {
                required property string code
                required property string title
                required property string detail
                required property string identifier
                required property bool current
                required property int index
                objectName: identifier
                levelCode: code
                cardTitle: title
                cardDetail: detail
                marked: current
                separator: index < 4
                onClicked: page.welcome.chooseLevel(code)
            }
        }
    }
    ListSection {
        width: parent.width
        ListRow {
            objectName: "welcome.placement"
            symbol: "checklist"
            title: "Not sure? Take the level test"
            detail: "About five minutes, tapping only, no microphone"
            tappable: true
            chevron: true
            separator: false
            onClicked: page.placementRequested()
        }
    }
}
