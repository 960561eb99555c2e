/*
 * Places four controls in a QML window and checks what they offer to assistive technology:
 * identifiers, spoken names, roles and the default action. SetUp switches accessibility on, builds
 * the window and picks the controls out of its column by position. The tests then ask Qt for a
 * control's accessible interface, or read its properties where the text itself is the point.
 * TearDown takes the window down before it switches accessibility off again.
 */
#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "support/QmlSettings.h"
#include "support/TempAppEnvironment.h"

namespace {

// The controls as a screen places them, without names of its own, read the way a screen reader sees them.
class ControlAccessibility : public ::testing::Test {
protected:
    // The order of the column in the scene is the order of the pointers taken below, so a control
    // added or moved there needs the indexes and the count changed too.
    void SetUp() override
    {
        QAccessible::setActive(true);
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import QtQuick.Window
            import Quendal
            Window {
                width: 390; height: 300; visible: true
                Column {
                    width: 358
                    AnswerVerdict { width: parent.width; correct: true }
                    AnswerVerdict { width: parent.width; correct: false }
                    SettingsToolbarButton {}
                    AutoAdvanceButton {
                        width: parent.width; title: "Next word"; systemImage: "arrow.right"
                        property int fired: 0
                        onTriggered: fired++
                    }
                }
            })",
                          QUrl());
        // The component is local to SetUp, but the window it creates belongs to the fixture and
        // lives on.
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The first child of the content item is the Column, and its children are the controls in
        // source order.
        const QList<QQuickItem *> placed = window->contentItem()->childItems().first()->childItems();
        ASSERT_EQ(placed.size(), 4);
        verdictRight = placed[0];
        verdictWrong = placed[1];
        gear = placed[2];
        advance = placed[3];
    }
    // The window goes first, while the accessibility that its items were built under is still on.
    // An unset window after a failed SetUp does no harm to the reset.
    void TearDown() override
    {
        window.reset();
        QAccessible::setActive(false);
    }
    // Qt owns the returned interface, so it must not be deleted. It can be null, hence the checks
    // before use.
    static QAccessibleInterface *reader(QQuickItem *item) { return QAccessible::queryAccessibleInterface(item); }

    // QML's settings singletons over the test's own store, shared before the engine loads.
    quendal::testing::TempAppEnvironment env;
    quendal::testing::QmlSettings qml{env.settings()};
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    // These four are borrowed from the window and dangle once TearDown has reset it.
    QQuickItem *verdictRight = nullptr;
    QQuickItem *verdictWrong = nullptr;
    QQuickItem *gear = nullptr;
    QQuickItem *advance = nullptr;
};

TEST_F(ControlAccessibility, CarryTheirIdentifiersAndTexts)
{
    EXPECT_EQ(verdictRight->objectName(), QStringLiteral("answer.verdict"));
    EXPECT_EQ(verdictRight->property("text").toString(), QStringLiteral("Right!"));
    EXPECT_EQ(verdictWrong->property("text").toString(), QStringLiteral("Not quite"));
    EXPECT_EQ(gear->objectName(), QStringLiteral("settings.open"));
    ASSERT_NE(reader(gear), nullptr);
    // The scene gives the button no name, so this one comes from the control itself.
    EXPECT_EQ(reader(gear)->text(QAccessible::Name), QStringLiteral("Settings"));
}

TEST_F(ControlAccessibility, AutoAdvanceButtonIsAButtonWhoseDefaultActionFires)
{
    QAccessibleInterface *button = reader(advance);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Next word"));
    // Its default action is a tap: with no countdown running, every one fires.
    ASSERT_NE(button->actionInterface(), nullptr);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(advance->property("fired").toInt(), 2);
}

} // namespace
