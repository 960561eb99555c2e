pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A tab's navigation: a bar with the top page's `title` (the stack's own title on the root), the
// way back on a pushed page and the root's trailing items; the root page, and the pages pushed
// over it. A root page with a heading of its own hides the bar while it shows (`rootBar`). A covered page is hidden, so a screen that stops its sound when it
// goes out of sight does so when another page covers it too; a popped page is destroyed. A page
// with a `stack` property is given this stack, so it can push pages of its own.
//
//   NavigationStack { id: stack; name: "wordsStack"; title: "Words"; trailing: [ SettingsToolbarButton {} ]; WordsListPage {} }
//   stack.push(detailPage, { word: "tisch" })
Rectangle {
    id: root

    property string title
    // The prefix of the bar's object names ("<name>.back", "<name>.title", …).
    property string name: "stack"
    // The bar shows over the root page too.
    property bool rootBar: true
    property ThemePalette colors: Theme.colors
    // The root page.
    default property alias content: base.data
    // Items at the bar's trailing end while the root shows.
    property alias trailing: trailingRow.data
    property var pages: []
    readonly property int depth: pages.length
    readonly property Item topPage: pages.length > 0 ? pages[pages.length - 1] : null

    color: colors.background

    function push(component, properties) {
        const page = component.createObject(area, properties || {})
        if (!page) {
            console.warn("page not made:", component.errorString())
            return null
        }
        page.anchors.fill = area
        // A page that pushes pages of its own gets this stack; every page follows the palette.
        if ("stack" in page)
            page.stack = root
        if ("colors" in page)
            page.colors = Qt.binding(function() { return root.colors })
        const covered = root.topPage
        root.pages = root.pages.concat([page])
        if (covered)
            covered.visible = false
        else
            base.visible = false
        return page
    }
    function pop() {
        if (root.pages.length === 0)
            return
        const page = root.pages[root.pages.length - 1]
        root.pages = root.pages.slice(0, root.pages.length - 1)
        // Off the screen at once; the object itself goes once its handlers have returned.
        page.visible = false
        page.parent = null
        page.destroy()
        if (root.topPage)
            root.topPage.visible = true
        else
            base.visible = true
    }
    // Pops `page` and everything above it; nothing when it is not on the stack.
    function popTo(page) {
        const at = root.pages.indexOf(page)
        if (at < 0)
            return
        while (root.pages.length > at)
            root.pop()
    }

    Item {
        id: bar
        objectName: root.name + ".bar"
        visible: root.rootBar || root.depth > 0
        width: root.width
        height: visible ? 44 : 0

        BackButton {
            objectName: root.name + ".back"
            visible: root.depth > 0
            colors: root.colors
            onClicked: root.pop()
        }
        Text {
            // Any item may be a page; its title, when it has one, is read by name.
            readonly property var page: root.topPage
            objectName: root.name + ".title"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 180)
            text: page ? (page.title || "") : root.title
            elide: Text.ElideRight
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: root.colors.ink
            Accessible.role: Accessible.Heading
        }
        Row {
            id: trailingRow
            visible: root.depth === 0
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
        }
    }

    Item {
        id: area
        objectName: root.name + ".area"
        anchors { top: bar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }

        Item {
            id: base
            anchors.fill: parent
        }
    }
}
