pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC
import Quendal

// The Play tab: the package banner, the learner's league card, the online race entries (public
// race, room with code, one coming soon), the offline ones (practice rivals, the sound road, the
// five games) and the race settings, with the race area's errors at the top. While the page shows
// it asks the race server how many players are online (again on a pull down, with a spinner over
// the page until the answer is in).
//
//   PlayTabView { env: view.play; road: view.road }   // the root view's Play tab
Rectangle {
    id: root
    objectName: "tab.play"

    required property PlayEnvironment env
    // The sound road's screens; without it the road card is left out.
    property RoadEnvironment road: null
    property QtObject errors: ErrorCenter
    property ThemePalette colors: Theme.colors
    readonly property PlayTabModel model: tab
    // While a race runs, the root view hides its tab bar.
    readonly property bool hidesTabBar: navigation.topHidesTabBar
    // How far the page is pulled down past its top before letting go refreshes it.
    readonly property real pullDistance: 64

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    PlayTabModel {
        id: tab
        env: root.env
        errors: root.errors
    }

    // The entries store their choices in the settings; matchmaking and the lobby read them there.
    Component {
        id: publicPage
        PublicRaceView {
            onSearchRequested: (level, mode) => navigation.push(searchPage, { env: root.env.race, level: level, mode: mode })
        }
    }
    Component {
        id: roomPage
        PrivateRoomView {
            onCreateRoomRequested: navigation.push(lobbyPage, { env: root.env.race })
            onJoinRoomRequested: code => navigation.push(lobbyPage, { env: root.env.race, code: code })
        }
    }
    Component {
        id: searchPage
        RaceSearchView {}
    }
    Component {
        id: lobbyPage
        RaceLobbyView {}
    }
    Component {
        id: raceSetupPage
        RaceSetupView {}
    }
    Component {
        id: roadPage
        RoadLevelsView {}
    }
    Component {
        id: gamesPage
        GamesView {}
    }

    NavigationStack {
        id: navigation
        anchors.fill: parent
        name: "play.stack"
        title: qsTr("Play")

        ErrorBanner {
            id: page
            anchors.fill: parent
            center: root.errors
            areas: ["race"]

            // The page shows while neither another tab nor a pushed page covers it.
            onVisibleChanged: {
                if (page.visible)
                    tab.appear()
                else
                    tab.disappear()
            }
            Component.onCompleted: if (page.visible) tab.appear()

            ColumnScroll {
                id: scroll
                objectName: "play.scroll"
                anchors.fill: parent
                centred: false
                sideInset: 20
                maxWidth: 640
                topInset: 12
                bottomInset: 12
                spacing: 18
                // Pulled down past the top and let go: the online count is asked again, and the
                // page stays down under the spinner until the answer is in.
                boundsBehavior: Flickable.DragOverBounds
                topMargin: tab.refreshing ? 56 : 0
                onDragEnded: if (scroll.contentY < -root.pullDistance) tab.refresh()

                PackageStatusView {
                    width: parent.width
                    readiness: root.env.readiness
                    style: "banner"
                }

                PlayLeagueCard {
                    objectName: "play.league"
                    width: parent.width
                    model: tab
                }

                SectionTitle {
                    width: parent.width
                    title: qsTr("Online")
                    detail: qsTr("Against real players – same track, same tasks, points and leagues.")
                }
                PlayCard {
                    objectName: "play.public"
                    visible: root.env.race !== null
                    width: parent.width
                    symbol: "flag.checkered.2.crossed"
                    tint: root.colors.accentFill
                    title: qsTr("Public race")
                    detail: qsTr("Find players for your level. The server starts, you appear as flag and number.")
                    badge: tab.onlineBadge
                    onClicked: navigation.push(publicPage, { env: root.env.race })
                }
                PlayCard {
                    objectName: "play.room"
                    visible: root.env.race !== null
                    width: parent.width
                    symbol: "person.2.fill"
                    tint: root.colors.success
                    title: qsTr("Room with code")
                    detail: qsTr("Create a room, share the six-letter code, race with friends and family.")
                    onClicked: navigation.push(roomPage, { env: root.env.race })
                }
                // Coming soon: drawn faded and opens nothing.
                PlayCard {
                    width: parent.width
                    enabled: false
                    opacity: 0.6
                    symbol: "person.3.sequence.fill"
                    tint: root.colors.inkTertiary
                    title: qsTr("Last one standing")
                    detail: qsTr("Many start, one remains – coming soon.")
                    badge: qsTr("Soon")
                }

                SectionTitle {
                    width: parent.width
                    title: qsTr("Offline")
                    detail: qsTr("No internet needed. Practice at your own pace.")
                }
                PlayCard {
                    objectName: "play.solo"
                    visible: root.env.race !== null
                    width: parent.width
                    symbol: "flag.checkered"
                    tint: root.colors.gold
                    title: qsTr("Race against practice rivals")
                    detail: qsTr("Your ghost and three rivals, 10 to 100 stations.")
                    onClicked: navigation.push(raceSetupPage, { env: root.env.race })
                }
                PlayCard {
                    objectName: "play.road"
                    visible: root.road !== null
                    width: parent.width
                    symbol: "road.lanes"
                    tint: root.colors.accent
                    title: qsTr("Sound road")
                    detail: tab.roadDetail
                    onClicked: navigation.push(roadPage, { env: root.road })
                }
                PlayCard {
                    objectName: "play.games"
                    width: parent.width
                    symbol: "gamecontroller.fill"
                    tint: root.colors.warning
                    title: qsTr("Five games")
                    detail: qsTr("Quick pick, der die das, gap run, odd one out, right or wrong.")
                    onClicked: navigation.push(gamesPage, { env: root.env })
                }

                PlayRaceSettings {
                    width: parent.width
                    model: tab
                }
            }
            Connections {
                target: tab
                function onRefreshingChanged() {
                    if (!tab.refreshing)
                        scroll.returnToBounds()
                }
            }
            // Fades in as the page is pulled and spins while the refresh runs.
            QQC.BusyIndicator {
                objectName: "play.refresh.busy"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 12
                width: 32
                height: 32
                visible: tab.refreshing || scroll.contentY < -8
                opacity: tab.refreshing ? 1 : Math.min(1, -scroll.contentY / root.pullDistance)
                running: visible
                palette.dark: root.colors.inkSecondary
            }
        }
    }

    ConfirmationSheet {
        objectName: "play.confirmReset"
        shown: tab.confirmReset
        title: qsTr("Delete race points?")
        message: qsTr("Your points and leagues for all levels are removed from the server. You start again as a new player.")
        actionText: qsTr("Delete")
        onConfirmed: tab.deletePoints()
        onCancelled: tab.confirmReset = false
    }
}
