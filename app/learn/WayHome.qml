pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The Learn home's page: the package banner, the path card (today, counts, due review, next unit,
// path link) and the grammar card, in one scrolling column at most 640 wide.
ColumnScroll {
    id: root

    required property WayViewModel model
    property ThemePalette colors: Theme.colors

    objectName: "way.scroll"
    topInset: 4
    bottomInset: 32
    sideInset: 20
    maxWidth: 640
    spacing: 28

    Text {
        text: "Learn"
        font.pixelSize: TextStyle.largeTitle
        font.weight: Font.Bold
        color: root.colors.ink
        Accessible.role: Accessible.Heading
    }

    PackageStatusView {
        objectName: "way.package"
        width: root.columnWidth
        readiness: root.model.readiness
        style: "banner"
    }

    CardModifier {
        objectName: "way.pathCard"
        width: root.columnWidth
        padding: 16
        radius: 20

        Column {
            width: root.columnWidth - 32
            spacing: 16

            // Today.
            Item {
                objectName: "way.today"
                width: parent.width
                implicitHeight: today.implicitHeight
                Text {
                    id: today
                    text: "Today"
                    font.pixelSize: TextStyle.title3
                    font.weight: Font.Bold
                    color: root.colors.ink
                }
                Row {
                    anchors { right: parent.right; verticalCenter: today.verticalCenter }
                    spacing: 10
                    Rectangle {
                        objectName: "way.level"
                        anchors.verticalCenter: parent.verticalCenter
                        width: levelText.implicitWidth + 16
                        height: levelText.implicitHeight + 6
                        radius: height / 2
                        color: root.colors.accentSoft
                        Text {
                            id: levelText
                            anchors.centerIn: parent
                            text: root.model.levelCode
                            font.pixelSize: TextStyle.footnote
                            font.weight: Font.Bold
                            color: root.colors.accent
                        }
                    }
                    Row {
                        objectName: "way.streak"
                        visible: root.model.streak >= 1
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3
                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "flame.fill"
                            size: TextStyle.footnote
                            color: root.colors.warning
                        }
                        Text {
                            text: root.model.streakText
                            font.pixelSize: TextStyle.footnote
                            font.weight: Font.DemiBold
                            color: root.colors.warning
                        }
                    }
                }
            }

            // Counts.
            Row {
                id: stats
                width: parent.width
                spacing: 8
                readonly property real tileWidth: (width - 16) / 3
                StatTile {
                    objectName: "way.learned"
                    width: stats.tileWidth
                    value: root.model.learnedCount
                    label: "learned"
                    tint: root.colors.ink
                }
                StatTile {
                    objectName: "way.mastered"
                    width: stats.tileWidth
                    value: root.model.masteredCount
                    label: "mastered"
                    tint: root.model.masteredCount >= 1 ? root.colors.success : root.colors.ink
                }
                StatTile {
                    objectName: "way.due"
                    width: stats.tileWidth
                    value: root.model.dueCount
                    label: "due"
                    tint: root.model.dueCount >= 1 ? root.colors.warning : root.colors.ink
                }
            }

            // Due review.
            Column {
                objectName: "way.reviewBlock"
                visible: root.model.dueCount >= 1
                width: parent.width
                spacing: 12
                Rectangle { width: parent.width; height: 0.5; color: root.colors.border }
                WayCardRow {
                    width: parent.width
                    symbol: "arrow.triangle.2.circlepath"
                    tint: root.colors.warning
                    title: root.model.dueTitle
                    detail: "Listen, choose, say it \u2013 about two minutes"
                }
                PrimaryButtonStyle {
                    objectName: "way.review"
                    width: parent.width
                    text: "Review now"
                    systemImage: "play.fill"
                    onClicked: root.model.startReview()
                }
            }

            // Next unit.
            Column {
                objectName: "way.unit"
                width: parent.width
                spacing: 12
                Rectangle { width: parent.width; height: 0.5; color: root.colors.border }
                WayCardRow {
                    visible: root.model.unitForm === WayViewModel.Next
                    width: parent.width
                    symbol: "sparkles"
                    tint: root.colors.accent
                    overline: "Next unit"
                    title: root.model.nextUnitTitle
                    detail: root.model.nextUnitLine
                }
                PrimaryButtonStyle {
                    objectName: visible ? "way.unit.start" : ""
                    visible: root.model.unitForm === WayViewModel.Next && root.model.startUnitPrimary
                    width: parent.width
                    text: "Start unit"
                    systemImage: "arrow.right"
                    onClicked: root.model.startUnit()
                }
                SecondaryButtonStyle {
                    objectName: visible ? "way.unit.start" : ""
                    visible: root.model.unitForm === WayViewModel.Next && !root.model.startUnitPrimary
                    width: parent.width
                    text: "Start unit"
                    systemImage: "arrow.right"
                    onClicked: root.model.startUnit()
                }
                Row {
                    objectName: "way.unit.allDone"
                    visible: root.model.unitForm === WayViewModel.AllDone
                    spacing: 6
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "checkmark.seal.fill"
                        size: TextStyle.headline
                        color: root.colors.success
                    }
                    Text {
                        text: root.model.unitNote
                        font.pixelSize: TextStyle.headline
                        font.weight: Font.DemiBold
                        color: root.colors.success
                    }
                }
                Text {
                    objectName: "way.unit.none"
                    visible: root.model.unitForm === WayViewModel.None
                    width: parent.width
                    text: root.model.unitNote
                    wrapMode: Text.Wrap
                    font.pixelSize: TextStyle.subheadline
                    color: root.colors.inkSecondary
                }
            }

            // Path link.
            WayLinkRow {
                objectName: "way.path"
                width: parent.width
                text: root.model.pathLinkText
                onClicked: root.model.openPath()
            }
        }
    }

    // Grammar.
    Column {
        width: root.columnWidth
        spacing: 12
        SectionTitle {
            width: parent.width
            title: "Grammar"
            detail: "Listen, decide, tap. No speaking needed."
        }
        CardPressStyle {
            objectName: "way.grammar"
            width: parent.width
            cornerRadius: 20
            Accessible.name: "Grammar cards, " + root.model.grammarCountText
            onClicked: root.model.openGrammar()
            contentItem: CardModifier {
                padding: 14
                radius: 20
                Item {
                    width: root.columnWidth - 28
                    implicitHeight: 40
                    Rectangle {
                        id: grammarIcon
                        width: 40
                        height: 40
                        radius: 12
                        color: root.colors.accentFill
                        SymbolImage {
                            anchors.centerIn: parent
                            name: "text.book.closed.fill"
                            size: 18
                            color: "white"
                        }
                    }
                    Column {
                        anchors { left: grammarIcon.right; leftMargin: 12; verticalCenter: parent.verticalCenter }
                        Text {
                            text: "Grammar cards"
                            font.pixelSize: TextStyle.headline
                            font.weight: Font.DemiBold
                            color: root.colors.ink
                        }
                        Text {
                            objectName: "way.grammar.count"
                            text: root.model.grammarCountText
                            font.pixelSize: TextStyle.footnote
                            color: root.colors.inkSecondary
                        }
                    }
                    SymbolImage {
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        name: "chevron.right"
                        size: TextStyle.footnote
                        color: root.colors.inkTertiary
                    }
                }
            }
        }
    }
}
