pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Quendal

// The screen on which the learner drives one sound road: the road's scene over the whole screen
// under a vignette, the heads-up display at the top and the panel below it (portrait) or in a
// side column (landscape, when the width is more than 1.15 times the height). The model owns
// the session; the screen tells it when it appears and goes and how the window stands.
//
//   RoadGameView { model: roadModel; onDismissRequested: stack.pop() }
Rectangle {
    id: root
    objectName: "road.screen"

    required property RoadGameViewModel model
    property ThemePalette colors: Theme.colors
    // The safe area's insets the host leaves to the screen.
    property real safeTop: 0
    property real safeBottom: 0

    signal dismissRequested()

    readonly property bool landscape: model.isLandscape(width, height)
    readonly property bool finished: model.phase === RoadGame.Finished
    readonly property RoadGame game: model.game
    readonly property RoadSession session: model.session
    property real cardHeight: 130
    property real playCardHeight: 130
    property real hudHeight: 96
    property bool optionsOpen: false

    color: Qt.rgba(0.09, 0.08, 0.08, 1)

    Component.onCompleted: {
        model.appear()
        model.followWindow(root.Window.window)
    }
    Component.onDestruction: if (model) model.disappear()

    Window.onWindowChanged: model.followWindow(root.Window.window)
    Connections {
        target: root.model
        function onDismissRequested() { root.dismissRequested() }
    }

    Item {
        id: sceneStack
        width: root.landscape ? root.width - side.width : root.width
        height: root.height

        RoadSceneView {
            id: scene
            objectName: "road.scene"
            anchors.fill: parent
            game: root.game
            learnLanguage: root.model.env ? root.model.env.learnLanguage : ""
            settings: root.model.env ? root.model.env.settings : null
            micLevel: root.session ? root.session.micLevel : 0
            topInset: root.hudHeight + root.safeTop
            bottomInset: root.landscape ? root.safeBottom + 6
                                        : root.model.portraitInset(root.safeBottom,
                                                                   root.finished ? root.playCardHeight : root.cardHeight)
            previewOnly: false
            translationDisplay: RoadSettings.translationDisplay
        }
        // The vignette: clear in the middle, darker towards the edges.
        Canvas {
            anchors.fill: parent
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const side = Math.max(width, height)
                const gradient = ctx.createRadialGradient(width * 0.5, height * 0.45, side * 0.32,
                                                          width * 0.5, height * 0.45, side * 0.78)
                gradient.addColorStop(0, "rgba(0,0,0,0)")
                gradient.addColorStop(1, "rgba(0,0,0,0.32)")
                ctx.fillStyle = gradient
                ctx.fillRect(0, 0, width, height)
            }
        }
        Rectangle {
            width: parent.width
            height: root.hudHeight + root.safeTop + 24
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.42) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0) }
            }
        }
        // The scene under the top bar, small, for the bar's material: one copy for all its controls.
        MaterialBackdrop {
            id: barBackdrop
            sourceItem: scene
            live: hud.visible
            sourceRect: Qt.rect(0, 0, sceneStack.width, root.safeTop + root.hudHeight + 8)
        }
        RoadTopBar {
            id: hud
            y: root.safeTop
            width: parent.width
            visible: !(root.finished && root.model.showSummary)
            model: root.model
            colors: root.colors
            backdrop: barBackdrop
            onHeightChanged: root.hudHeight = height
            onOptionsRequested: root.optionsOpen = true
        }
    }

    // Landscape: the panel stands at the bottom of a side column.
    Rectangle {
        id: side
        visible: root.landscape
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        width: root.landscape ? Math.min(0.42 * root.width, 400) : 0
        color: Qt.rgba(0.09, 0.08, 0.08, 1)
    }

    // What the panel draws beyond its edges (the summary's glow) stops under the top bars.
    Item {
        id: panelRoom
        y: root.safeTop
        width: root.width
        height: root.height - root.safeTop
        clip: true

        RoadPanel {
            id: panel
            model: root.model
            colors: root.colors
            width: root.landscape ? side.width - 20 : Math.min(root.width - 24, 620)
            x: root.landscape ? side.x + 10 : (root.width - width) / 2
            y: panelRoom.height - height - root.safeBottom - (root.landscape ? 10 : 6)
            maxHeight: panelRoom.height - root.safeBottom - (root.landscape ? 20 : root.hudHeight + 12)
            onHeightChanged: {
                if (root.landscape)
                    return
                root.cardHeight = height + 6
                if (!root.finished)
                    root.playCardHeight = height + 6
            }
        }
    }

    // The options menu over everything; a tap outside closes it.
    MouseArea {
        anchors.fill: parent
        visible: root.optionsOpen
        onClicked: root.optionsOpen = false
    }
    RoadOptionsMenu {
        visible: root.optionsOpen
        anchors { right: parent.right; rightMargin: 14; top: parent.top; topMargin: root.safeTop + 50 }
        colors: Theme.darkColors
        onClosed: root.optionsOpen = false
    }
}
