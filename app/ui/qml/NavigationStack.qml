pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The one navigation of every tab and sheet: a bar with the top page's `title` (the stack's own
// title on the root), the way back on a pushed page and the root's leading and trailing items;
// the root page, and the pages pushed over it. A root page with a heading of its own hides the
// bar (`rootBar`) or its title (`titleOnRoot`) while it shows. A covered page is hidden, so a
// screen that stops its sound when it goes out of sight does so when another page covers it
// too; a popped page is destroyed. A page with a `stack` property is given this stack, so it can
// push pages of its own.
//
//   NavigationStack { id: stack; name: "wordsStack"; title: "Words"; trailing: [ SettingsToolbarButton {} ]; WordsListPage {} }
//   stack.push(detailPage, { word: "tisch" })
Rectangle {
    id: root

    property string title
    // The prefix of the bar's object names ("<name>.back", "<name>.title", …).
    property string name: "stack"
    // The bar shows over the root page too, and names it there.
    property bool rootBar: true
    property bool titleOnRoot: true
    // Only pages made for a stack (with a `stack` property) are named in the bar: the others
    // show a heading of their own.
    property bool titleStackPagesOnly: false
    // The way back reads `backLabel`, or, with `backNamesPage`, the title of the page it leads
    // to (the stack's on the root); an empty label shows the chevron alone.
    property string backLabel: "Back"
    property bool backNamesPage: false
    // Pages with a `stack` property are given this one; a host that pushes for them says no.
    property bool lendsStack: true
    property ThemePalette colors: Theme.colors
    // The root page.
    default property alias content: base.data
    // Items at the bar's ends while the root shows.
    property alias leading: leadingRow.data
    property alias trailing: trailingRow.data
    // A place at the bar's trailing end for an item of the top page (its silent-mode switch).
    readonly property Item pageTrailing: pageTrailingSlot
    property var pages: []
    readonly property int depth: pages.length
    readonly property Item topPage: pages.length > 0 ? pages[pages.length - 1] : null
    readonly property bool topHidesTabBar: hidesTabBar(topPage)

    // The root page shows again: the last pushed page was popped.
    signal rootShown()

    color: colors.background

    function push(component, properties) {
        const page = component.createObject(area, properties || {})
        if (!page) {
            console.warn("page not made:", component.errorString())
            return null
        }
        page.anchors.fill = area
        // A page that pushes pages of its own gets this stack; every page follows the palette.
        if (root.lendsStack && "stack" in page)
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
    // Any item may be a page; its title, when it has one, is read by name.
    function titleOf(page): string {
        return page && page.title !== undefined ? page.title : ""
    }
    // A page that offers its own way out (a running race) sets `hidesBack`.
    function hidesBack(page): bool {
        return !!page && page.hidesBack === true
    }
    // A page that takes the whole screen (a running race) sets `hidesTabBar`.
    function hidesTabBar(page): bool {
        return !!page && page.hidesTabBar === true
    }
    // A page with a bar of its own (the road) sets `hidesNavigationBar`.
    function hidesNavigationBar(page): bool {
        return !!page && page.hidesNavigationBar === true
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
        if (!root.topPage)
            root.rootShown()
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
        visible: (root.rootBar || root.depth > 0) && !root.hidesNavigationBar(root.topPage)
        width: root.width
        height: visible ? 44 : 0

        Row {
            id: leadingRow
            visible: root.depth === 0
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
        }
        BackButton {
            objectName: root.name + ".back"
            visible: root.depth > 0 && !root.hidesBack(root.topPage)
            label: !root.backNamesPage ? root.backLabel
                 : root.depth > 1 ? (root.titleOf(root.pages[root.depth - 2]) || "Back") : root.title
            onClicked: root.pop()
        }
        Text {
            objectName: root.name + ".title"
            visible: text !== ""
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 180)
            text: root.topPage ? (!root.titleStackPagesOnly || "stack" in root.topPage ? root.titleOf(root.topPage) : "")
                               : (root.titleOnRoot ? root.title : "")
            // A long title shrinks a little before it loses its end.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: TextStyle.footnote
            elide: Text.ElideRight
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: root.colors.ink
            Accessible.role: Accessible.Heading
        }
        Item {
            id: pageTrailingSlot
            anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
            width: 64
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
