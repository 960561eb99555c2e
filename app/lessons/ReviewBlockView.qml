pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A review block: the due words heard and matched with their meaning, then said unless silent;
// with nothing due, a short panel whose Next ends the block by itself after 1.2 s. `finished`
// once the schedule is written or the panel is left.
//
//   ReviewBlockView { env: learn; silent: silentMode.on; onFinished: runner.blockFinished() }
Rectangle {
    id: root
    objectName: "reviewBlock"

    // The Learn tab's environment the block runs in.
    required property LearnEnvironment env
    property bool silent: false
    property ThemePalette colors: Theme.colors
    // The unit runner (a UnitRunnerModel) that runs the block; null: the environment's stores.
    property UnitRunnerModel unitRunner: null
    // The block's model; made and opened here unless the screen is given one.
    property ReviewBlockModel block: ownBlock

    signal finished()

    color: colors.background
    implicitWidth: 390
    implicitHeight: 720

    ReviewBlockModel {
        id: ownBlock
        env: root.env
        silent: root.silent
    }
    Connections {
        target: root.block
        function onFinished() { root.finished() }
    }
    Component.onCompleted: {
        if (root.block !== ownBlock)
            return
        if (root.unitRunner)
            ownBlock.openForUnit(root.unitRunner)
        else
            ownBlock.open()
    }
    Component.onDestruction: if (root.block) root.block.disappear()

    Column {
        objectName: "review.nothingDue"
        visible: root.block.phase === ReviewBlockModel.NothingDue
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 16

        SymbolImage {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "checkmark.circle"
            size: 44
            color: root.colors.success
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Nothing due for review right now.")
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: root.colors.inkSecondary
        }
        Text {
            objectName: "review.nothingDueReason"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.block.nothingDueReason
            font.pixelSize: TextStyle.subheadline
            color: root.colors.inkSecondary
        }
        AutoAdvanceButton {
            objectName: "review.next"
            width: parent.width
            title: qsTr("Next")
            armed: true
            duration: root.block.nothingDueSeconds
            onTriggered: root.block.finish()
        }
    }

    BoundLoader {
        anchors.fill: parent
        active: root.block.phase === ReviewBlockModel.Listening && root.block.listenStep !== null
        sourceComponent: ListenChooseView { step: root.block.listenStep; colors: root.colors }
    }
    BoundLoader {
        anchors.fill: parent
        active: root.block.phase === ReviewBlockModel.Speaking && root.block.recallStep !== null
        sourceComponent: RecallStepView {
            step: root.block.recallStep
            languageName: root.block.languageName
        }
    }
}
