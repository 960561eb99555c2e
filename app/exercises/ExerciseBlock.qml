pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// An exercise as a block of a unit: the runner makes it with `env`, `contentId` and `silent`, it opens
// its model and shows its view, and passes the model's end on as `finished`, once. The unit
// runner's package gate stands over it, so the view is given no readiness of its own.
//
//   ExerciseBlock { exercise: ListeningModel { textId: contentId }; view: Component { … } }
Item {
    id: root

    // The Learn tab's environment the exercise runs in.
    required property LearnEnvironment env
    property string contentId
    property bool silent: false
    property ThemePalette colors: Theme.colors
    // The model (open(), finished()) and the view bound to it. The exercises' models share no
    // base type: any of them.
    property var exercise
    property Component view
    property bool ended: false

    signal finished()

    implicitWidth: 390
    implicitHeight: 844

    Connections {
        target: root.exercise
        function onFinished() {
            if (root.ended)
                return
            root.ended = true
            root.finished()
        }
    }
    // The view starts its model when it is made: only once the model is open.
    Component.onCompleted: {
        root.exercise.open()
        screen.sourceComponent = root.view
    }

    BoundLoader {
        id: screen
        anchors.fill: parent
    }
}
