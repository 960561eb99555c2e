pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The five games at the learner's level, each with its best score there; a game opens its play
// screen on the stack.
//
//   navigation.push(gamesPage, { env: root.env })   // the Play tab, with its own environment
Rectangle {
    id: root
    objectName: "games.view"

    required property PlayEnvironment env
    property NavigationStack stack: null
    property ThemePalette colors: Theme.colors
    readonly property string title: qsTr("Play")
    readonly property GamesModel model: games

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    GamesModel {
        id: games
        env: root.env
    }

    Component {
        id: playPage
        GamePlayView {}
    }

    ColumnScroll {
        anchors.fill: parent
        centred: false
        sideInset: 16
        maxWidth: 640
        topInset: 16
        bottomInset: 16

        ListSection {
            width: parent.width
            header: games.header
            footer: qsTr("Points for right answers, extra for speed and streaks. Words you miss come back in your review.")

            Repeater {
                model: games.games
                delegate: CardPressStyle {
                    id: row
                    required property int index
                    required property string game
                    required property string title
                    required property string subtitle
                    required property string symbol
                    required property int best
                    objectName: "games." + game
                    width: parent.width
                    cornerRadius: 12
                    Accessible.name: title
                    onClicked: if (root.stack) root.stack.push(playPage, { env: root.env, game: row.game, level: games.level })

                    contentItem: Item {
                        implicitHeight: Math.max(40, texts.implicitHeight) + 20
                        Rectangle {
                            id: tile
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: 40
                            height: 40
                            radius: 12
                            color: root.colors.accentFill
                            SymbolImage {
                                anchors.centerIn: parent
                                name: row.symbol
                                size: 18
                                font.weight: Font.Bold
                                color: "white"
                            }
                        }
                        Column {
                            id: texts
                            anchors { left: tile.right; leftMargin: 12; right: score.visible ? score.left : parent.right; rightMargin: score.visible ? 12 : 16; verticalCenter: parent.verticalCenter }
                            spacing: 2
                            Text {
                                width: parent.width
                                text: row.title
                                elide: Text.ElideRight
                                font.pixelSize: TextStyle.body
                                font.weight: Font.DemiBold
                                color: root.colors.ink
                            }
                            Text {
                                width: parent.width
                                text: row.subtitle
                                wrapMode: Text.WordWrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font.pixelSize: TextStyle.footnote
                                color: root.colors.inkSecondary
                            }
                        }
                        Text {
                            id: score
                            objectName: "games." + row.game + ".best"
                            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                            visible: row.best >= 1
                            text: row.best
                            font.pixelSize: TextStyle.footnote
                            font.weight: Font.Bold
                            color: root.colors.gold
                        }
                        RowSeparator {
                            visible: row.index < 4
                            anchors.leftMargin: 68
                        }
                    }
                }
            }
        }
    }
}
