import QtQuick
import QtQuick.Controls
import Quendal

// A grammar round opened without a completion (from the topic list or the Learn home): the
// round of `topicId`, closing itself with "Done".
//
//   GrammarTopicPage { topicId: "artikel" }
Item {
    id: root

    property string topicId
    property ThemePalette colors: Theme.colors

    signal closed()

    implicitWidth: 390
    implicitHeight: 844

    GrammarRoundModel {
        id: round
        topicId: root.topicId
        Component.onCompleted: open()
        onFinished: {
            const stack = root.StackView.view
            if (stack)
                stack.pop()
            root.closed()
        }
    }

    Loader {
        anchors.fill: parent
        active: round.loaded
        sourceComponent: GrammarRoundView {
            exercise: round
            readiness: QuendalApp.readiness
            colors: root.colors
        }
    }
}
