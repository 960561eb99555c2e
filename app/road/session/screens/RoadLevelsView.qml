pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// The road list: a segmented control over the level, topic, sound and own roads; a row pushes
// the road's play screen onto the stack that holds the list. On the own roads, "New road" (also
// the bar's plus) and an own road's "Edit" swipe open the editor sheet; "Delete" removes the road
// at once. The stars are read again each time the list comes into view.
//
//   RoadLevelsView { env: root.road; part: RoadLevelsModel.Custom }   // a tab pushes it with the road environment the root view hands it
Rectangle {
    id: root
    objectName: "road.list"

    required property RoadEnvironment env
    // The part shown first.
    property int part: RoadLevelsModel.Levels
    // Given by the stack the list is pushed onto; its rows push onto it.
    property NavigationStack stack: null
    property ThemePalette colors: Theme.colors
    readonly property string title: "Sound road"
    readonly property RoadLevelsModel model: levels
    // The editor sheet: for a new road while `creating`, for the own road `editing` names.
    property bool creating: false
    property string editing: ""
    readonly property Item editor: sheet.item

    function openRoad(roadId: string) {
        if (root.stack)
            root.stack.push(roadPage, { roadId: roadId })
    }
    function closeSheet() {
        root.creating = false
        root.editing = ""
    }

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844
    onVisibleChanged: if (visible) levels.reloadProgress()

    RoadLevelsModel {
        id: levels
        env: root.env
        part: root.part
    }

    Component {
        id: roadPage
        RoadPage {
            env: root.env
            onDismissRequested: if (root.stack) root.stack.pop()
        }
    }

    // The bar's plus, on the own roads only, while the list is the stack's top page.
    T.AbstractButton {
        objectName: "road.list.new"
        parent: root.stack ? root.stack.pageTrailing : root
        visible: root.stack !== null && root.stack.topPage === root && levels.part === RoadLevelsModel.Custom
        anchors.fill: parent
        Accessible.name: "New road"
        contentItem: SymbolImage {
            name: "plus"
            size: TextStyle.title3
            color: root.colors.accent
        }
        onClicked: root.creating = true
    }

    ColumnScroll {
        id: scroll
        anchors.fill: parent
        topInset: 8
        bottomInset: 24
        spacing: 20
        maxWidth: 640

        SegmentedPicker {
            objectName: "road.part"
            width: parent.width
            title: "Part"
            labels: levels.partLabels
            currentIndex: levels.partIndex
            onChosen: (index) => levels.choosePart(index)
        }

        Repeater {
            model: levels.sections
            ListSection {
                id: section
                required property roadListSection modelData
                readonly property bool ownRoads: section.modelData.ownRoads
                width: scroll.columnWidth
                header: section.modelData.header

                Repeater {
                    model: section.ownRoads ? [] : section.modelData.rows
                    T.ItemDelegate {
                        id: link
                        required property roadListRow modelData
                        required property int index
                        objectName: "road.level." + link.modelData.roadId
                        width: section.width
                        leftPadding: 16
                        rightPadding: 16
                        topPadding: 8
                        bottomPadding: 8
                        implicitHeight: implicitContentHeight + topPadding + bottomPadding
                        Accessible.name: link.modelData.title
                        background: Item {
                            PressTint {
                                anchors.fill: parent
                                pressed: link.pressed
                                pressedOpacity: 0.06
                                color: root.colors.ink
                            }
                            RowSeparator {
                                visible: link.index < section.modelData.count - 1
                            }
                        }
                        contentItem: RoadListRow {
                            row: link.modelData
                        }
                        onClicked: root.openRoad(link.modelData.roadId)
                    }
                }
                Repeater {
                    model: section.ownRoads ? section.modelData.rows : []
                    SwipeDeleteRow {
                        id: own
                        required property roadListRow modelData
                        required property int index
                        objectName: "road.level." + own.modelData.roadId
                        width: section.width
                        editable: true
                        fullSwipe: true
                        separator: own.index < section.modelData.count - 1
                        topPadding: 8
                        bottomPadding: 8
                        Accessible.name: own.modelData.title
                        contentItem: RoadListRow {
                            row: own.modelData
                        }
                        onClicked: root.openRoad(own.modelData.roadId)
                        onDeleteRequested: levels.deleteRoad(own.modelData.ownId)
                        onEditRequested: root.editing = own.modelData.ownId
                    }
                }
                // No own road yet: what one is, and the way to make one.
                Column {
                    objectName: "road.noRoads"
                    visible: section.ownRoads && section.modelData.count === 0
                    width: section.width
                    topPadding: 12
                    bottomPadding: 12
                    leftPadding: 16
                    rightPadding: 16
                    spacing: 8

                    Text {
                        width: parent.width - 32
                        text: "Build your own road: a name, your words, and optionally a sound focus. Suggestions by topic help you fill it."
                        wrapMode: Text.WordWrap
                        font.pixelSize: TextStyle.subheadline
                        color: root.colors.inkSecondary
                    }
                    PrimaryButtonStyle {
                        objectName: "road.noRoads.new"
                        width: parent.width - 32
                        text: "New road"
                        systemImage: "plus"
                        onClicked: root.creating = true
                    }
                }
            }
        }
    }

    // The editor over the list and its bar, closed by its Cancel or Save.
    BoundLoader {
        id: sheet
        objectName: "road.editorSheet"
        parent: root.stack ? root.stack : root
        anchors.fill: parent
        z: 10
        active: root.creating || root.editing !== ""
        focus: active
        sourceComponent: editorSheet
    }
    Component {
        id: editorSheet
        CustomRoadEditor {
            env: root.env
            ownId: root.editing
            onClosed: root.closeSheet()
            // Taps stay on the sheet.
            MouseArea { anchors.fill: parent; z: -1 }
        }
    }
}
