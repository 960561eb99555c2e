/*
 * Compiles a small QML scene from a string, shows it in a real window and checks what its two
 * loaders make, show and drop. The fixture brings up the settings singletons, the engine, the
 * window and the root item in that order. The tests then drive the scene by writing properties of
 * the root or of a loader, and read back the loader's `item`. The scene's `made` counter backs
 * these checks, since it tells an item made afresh from one that was already there.
 */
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

// A file bound to its components (the case Qt 6.4's Loader refuses) with one loader switched by
// `open` and one whose component the test swaps; `made` counts the items made.
constexpr char kScene[] = R"(
pragma ComponentBehavior: Bound
import QtQuick
import Quendal

Item {
    id: root
    width: 200
    height: 120
    property bool open: false
    property int made: 0
    property string word: "Tisch"
    property string pressed
    readonly property Component other: second
    Component { id: first; Text { objectName: "first"; text: root.word; Component.onCompleted: root.made++ } }
    Component { id: second; Text { objectName: "second"; text: "second"; Component.onCompleted: root.made++ } }
    BoundLoader {
        objectName: "sheet"
        anchors.fill: parent
        active: root.open
        focus: active
        sourceComponent: Rectangle {
            focus: true
            Keys.onEscapePressed: root.pressed = "escape"
            Component.onCompleted: root.made++
        }
    }
    BoundLoader { objectName: "swapped"; sourceComponent: first }
}
)";

class BoundLoaderTest : public ::testing::Test {
protected:
    // A failed ASSERT here also keeps the test body from running, so the tests may use `root`
    // unchecked.
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The scene comes from memory; the URL only gives it a name and a base for relative paths.
        component.setData(kScene, QUrl(QStringLiteral("file:///bound-loader-test/Scene.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // create() leaves ownership with the caller. setParentItem below sets only the visual
        // parent, so the unique_ptr stays the owner.
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_NE(root, nullptr);
        root->setParentItem(window.contentItem());
        window.resize(200, 120);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The name must be that of a loader in the scene, because the lookup result is used unchecked;
    // null means the loader holds no item.
    QQuickItem *loaded(const char *loader) const
    {
        return root->findChild<QQuickItem *>(QLatin1String(loader))->property("item").value<QQuickItem *>();
    }
    int made() const { return root->property("made").toInt(); }

    // QML's settings singletons over the test's own store, shared before the engine loads.
    quendal::testing::TempAppEnvironment env;
    quendal::testing::QmlSettings qml{env.settings()};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(BoundLoaderTest, MakesTheBoundComponentOnceWhileActiveAndDropsItWhenNot)
{
    ASSERT_NE(loaded("swapped"), nullptr);
    EXPECT_EQ(loaded("swapped")->property("text").toString(), "Tisch") << "the item reads its file's ids";
    EXPECT_EQ(loaded("sheet"), nullptr) << "inactive: nothing made";
    // The one item is the swapped loader's `first`; the sheet adds its own only when opened, which
    // gives 2 below.
    EXPECT_EQ(made(), 1);

    root->setProperty("open", true);
    QQuickItem *sheet = loaded("sheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(made(), 2) << "one item per activation";
    EXPECT_EQ(sheet->size(), QSizeF(200, 120)) << "the item fills the loader";
    EXPECT_TRUE(sheet->hasActiveFocus()) << "the loader's focus goes on to its item";
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(root->property("pressed").toString(), "escape");

    root->setProperty("open", false);
    EXPECT_EQ(loaded("sheet"), nullptr);
    // The old pointer is still read here, so this relies on the item being hidden now and
    // destroyed only later.
    EXPECT_FALSE(sheet->isVisible()) << "off the screen at once";
}

TEST_F(BoundLoaderTest, AnotherComponentReplacesTheItem)
{
    QObject *swapped = root->findChild<QObject *>(QStringLiteral("swapped"));
    swapped->setProperty("sourceComponent", root->property("other"));
    ASSERT_NE(loaded("swapped"), nullptr);
    EXPECT_EQ(loaded("swapped")->objectName(), "second");
    EXPECT_EQ(made(), 2) << "the new component's item alone is made";

    // The null is typed as a component pointer so that it fits the property.
    swapped->setProperty("sourceComponent", QVariant::fromValue<QQmlComponent *>(nullptr));
    EXPECT_EQ(loaded("swapped"), nullptr);
}

} // namespace
