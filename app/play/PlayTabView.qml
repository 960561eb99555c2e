pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The Play tab: its hub of entries (so far the five games and the practice race; rooms and the
// sound road are still being built) and the screens they open.
//
//   PlayTabView { env: view.play }   // the root view's Play tab over the container's environment
Rectangle {
    id: root
    objectName: "tab.play"

    required property PlayEnvironment env
    property ThemePalette colors: Theme.colors
    // While a race runs, the root view hides its tab bar.
    readonly property bool hidesTabBar: navigation.topHidesTabBar

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    Component {
        id: gamesPage
        GamesView {}
    }
    Component {
        id: raceSetupPage
        RaceSetupView {}
    }

    NavigationStack {
        id: navigation
        anchors.fill: parent
        name: "play.stack"
        title: qsTr("Play")
        colors: root.colors

        ColumnScroll {
            anchors.fill: parent
            centred: false
            sideInset: 20
            maxWidth: 640
            topInset: 12
            bottomInset: 12
            spacing: 18

            SectionTitle {
                width: parent.width
                title: qsTr("Offline")
                detail: qsTr("No internet needed. Practice at your own pace.")
                colors: root.colors
            }
            PlayCard {
                objectName: "play.games"
                width: parent.width
                symbol: "gamecontroller.fill"
                tint: root.colors.warning
                title: qsTr("Five games")
                detail: qsTr("Quick pick, der die das, gap run, odd one out, right or wrong.")
                colors: root.colors
                onClicked: navigation.push(gamesPage, { env: root.env })
            }
            PlayCard {
                objectName: "play.race"
                visible: root.env.race !== null
                width: parent.width
                symbol: "flag.checkered"
                tint: root.colors.accent
                title: qsTr("Race against practice rivals")
                detail: qsTr("Your last run and three practice rivals on one track.")
                colors: root.colors
                onClicked: navigation.push(raceSetupPage, { env: root.env.race })
            }
            Text {
                objectName: "play.unbuilt"
                width: parent.width
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Rooms with friends and the sound road are still being built.")
                font.pixelSize: TextStyle.footnote
                color: root.colors.inkTertiary
            }
        }
    }
}
