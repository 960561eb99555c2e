pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC
import Quendal

// One run of one quiz game behind the games gate: the header, the prompt card (the correction
// once a sentence is answered), the options and the footer; the result at the end, or the note
// that the level has too little content. The run is built when the screen first shows and kept
// while it lives; the clock and every sound stop while the screen is out of sight.
//
//   stack.push(playPage, { env: root.env, game: "article", level: "A1" })   // the games list, with its environment
Rectangle {
    id: root
    objectName: "game.view"

    required property PlayEnvironment env
    required property string game
    required property string level
    property NavigationStack stack: null
    // What the games gate follows: the environment's readiness unless given another.
    property Readiness readiness: root.env ? root.env.readiness : null
    property ThemePalette colors: Theme.colors
    readonly property string title: session.title
    readonly property GamePlayModel model: session

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    GamePlayModel {
        id: session
        env: root.env
        game: root.game
        level: root.level
    }

    onVisibleChanged: if (!visible) session.stopAll()
    Component.onDestruction: session.stopAll()

    RequirementGate {
        anchors.fill: parent
        readiness: root.readiness
        area: "games"
        content: Component {
            Item {
                Component.onCompleted: session.start()

                BoundLoader {
                    anchors.fill: parent
                    active: session.state === GamePlayModel.Building
                    sourceComponent: Item {
                        QQC.BusyIndicator {
                            anchors.centerIn: parent
                            running: true
                            palette.dark: root.colors.inkSecondary
                            palette.text: root.colors.inkSecondary
                        }
                    }
                }
                Column {
                    objectName: "game.empty"
                    visible: session.state === GamePlayModel.Empty
                    anchors.centerIn: parent
                    width: parent.width - 64
                    spacing: 12
                    SymbolImage {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "tray"
                        size: TextStyle.largeTitle
                        color: root.colors.inkTertiary
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: qsTr("Not enough content for this level yet")
                        font.pixelSize: TextStyle.title3
                        font.weight: Font.Bold
                        color: root.colors.ink
                    }
                }
                BoundLoader {
                    anchors.fill: parent
                    active: session.state === GamePlayModel.Finished
                    sourceComponent: GameResultView {
                        run: session.run
                        best: session.best
                        onDone: if (root.stack) root.stack.pop()
                    }
                }
                BoundLoader {
                    anchors.fill: parent
                    active: session.state === GamePlayModel.Question
                    sourceComponent: GameQuestionView {
                        play: session
                    }
                }
            }
        }
    }
}
