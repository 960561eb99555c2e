pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A unit's listening block: the listening text `contentId`.
ExerciseBlock {
    id: root
    objectName: "block.listening"
    exercise: ListeningModel { env: root.env; textId: root.contentId }
    view: Component { ListeningView { exercise: root.exercise; colors: root.colors } }
}
