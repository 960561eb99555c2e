pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A unit's dialog block: the dialog `contentId`, every line played while `silent`.
ExerciseBlock {
    id: root
    objectName: "block.dialog"
    exercise: DialogModel { env: root.env; dialogId: root.contentId; silent: root.silent }
    view: Component { DialogView { exercise: root.exercise; colors: root.colors } }
}
