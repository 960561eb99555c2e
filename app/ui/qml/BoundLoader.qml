pragma ComponentBehavior: Bound
import QtQuick

// A Loader for components of files bound to their components: Qt 6.4's Loader refuses to make
// those ("outside its creation context"), the component's own createObject makes them. Like a
// Loader it makes `item` from `sourceComponent` while `active`, sizes it to itself (or takes the
// item's size when given none), hands its focus on to it and destroys it when inactive or given
// another component. `setSource` makes the item of a file with initial properties.
//
//   BoundLoader { anchors.fill: parent; active: root.open; sourceComponent: Sheet { colors: root.colors } }
//   screen.setSource("qrc:/Quendal/exercises/GrammarBlock.qml", { contentId: "artikel" })
FocusScope {
    id: loader

    property bool active: true
    property Component sourceComponent: null
    // The item made; null while inactive or without a component.
    readonly property Item item: made.item

    signal loaded()

    implicitWidth: item ? item.implicitWidth : 0
    implicitHeight: item ? item.implicitHeight : 0

    onActiveChanged: remake()
    onSourceComponentChanged: remake()
    Component.onCompleted: {
        made.ready = true
        remake()
    }

    // The file's component becomes `sourceComponent`; its item is made with `properties`.
    function setSource(source: url, properties) {
        const component = Qt.createComponent(source)
        if (component.status !== Component.Ready) {
            console.warn("component not made:", component.errorString())
            return
        }
        made.initial = properties || {}
        made.initialOf = component
        loader.sourceComponent = component
    }
    function remake() {
        if (!made.ready)
            return
        const old = made.item
        if (old) {
            made.item = null
            // Off the screen at once; the object itself goes once its handlers have returned.
            old.visible = false
            old.parent = null
            old.destroy()
        }
        if (!loader.active || !loader.sourceComponent)
            return
        const initial = made.initialOf === loader.sourceComponent ? made.initial : {}
        made.item = loader.sourceComponent.createObject(loader, initial)
        if (!made.item) {
            console.warn("item not made:", loader.sourceComponent.errorString())
            return
        }
        made.item.anchors.fill = loader
        loader.loaded()
    }

    QtObject {
        id: made
        property Item item: null
        property bool ready: false
        // The initial properties `setSource` gave for its component (kept until it is made:
        // the loader may not be complete yet).
        property var initial: ({})
        property Component initialOf: null
    }
}
