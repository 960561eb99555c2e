#pragma once
// The application object over a temporary Application Support and the window the executable
// loads over it, and what a learner does in it: wait for an item, tap it, draw the window. Set
// the container's makers first, then call open().
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "app/foundation/errors/ErrorCenter.h"
#include "app/shell/QuendalApp.h"
#include "support/NextFrame.h"
#include "support/VisualTree.h"
#include "tests/app/shell/ContainerTestSupport.h"
#include "QuendalPaths.h"

namespace quendal::testing {

struct AppWindowRig {
    // Makes the application object and loads Main.qml; false when no window came up.
    bool open()
    {
        app = std::make_unique<QuendalApp>(container.makers, errors);
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        app->showIn(*engine);
        engine->load(QUrl(QStringLiteral("qrc:/Quendal/shell/qml/Main.qml")));
        if (engine->rootObjects().size() != 1)
            return false;
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
        return window != nullptr;
    }

    // Quits as the executable does at its end: the window, then the application object. Its
    // Application Support stays for the next open().
    void close()
    {
        window = nullptr;
        engine.reset();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A visible item of that name, waited for; null when none shows up in time. Items of that
    // name on hidden pages (another tab's) are passed over.
    QQuickItem *shown(const QString &name, int timeoutMs = 10000)
    {
        QQuickItem *found = nullptr;
        waitUntil([&] { return (found = findShownItem(window->contentItem(), name)) != nullptr; }, timeoutMs);
        return found;
    }
    static QQuickItem *findShownItem(QQuickItem *item, const QString &name)
    {
        if (!item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findShownItem(child, name))
                return found;
        return nullptr;
    }

    // Clicks the middle of the visible item of that name, once it is inside the window.
    void tap(const QString &name)
    {
        tapFound([&] { return findShownItem(window->contentItem(), name); }, name);
    }
    // The same on the visible button whose text is `text`.
    void tapButton(const QString &text)
    {
        tapFound([&] { return findShownButton(window->contentItem(), text); }, text);
    }
    template <class Find> void tapFound(Find find, const QString &what)
    {
        // The item may be destroyed while we wait (a view replaced under it): look it up again
        // rather than touch a dead one.
        QPointer<QQuickItem> item;
        waitUntil([&] { return (item = find()) != nullptr; }, 10000);
        ASSERT_FALSE(item.isNull()) << what.toStdString();
        const auto centreOf = [&] {
            if (!item)
                item = find();
            return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint(-1, -1);
        };
        // A page still sliding in has its buttons outside the window for a moment.
        ASSERT_TRUE(waitUntil([&] { return QRect(QPoint(), window->size()).contains(centreOf()); }))
            << what.toStdString() << " is off the window or gone";
        // The learner taps what is drawn: positioners lay out just before a frame, and a tap read
        // off a layout not yet redone lands on the wrong item.
        QSignalSpy drawn(window, &QQuickWindow::frameSwapped);
        window->requestUpdate();
        drawn.wait(500);
        const QPoint at = centreOf();
        ASSERT_TRUE(item) << what.toStdString() << " went away before the tap";
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
    }

    // The `model` property of the visible item of that name.
    template <class Model> Model *modelOf(const QString &name, const char *property = "model")
    {
        QQuickItem *item = shown(name);
        return item ? item->property(property).template value<Model *>() : nullptr;
    }

    // Writes the window as <output>/<folder>/<name>.png; the frame must show more than one colour.
    void snap(const QString &folder, const QString &name)
    {
        ASSERT_TRUE(waitForFrame(*window)); // the scene is laid out
        const QImage frame = window->grabWindow();
        ASSERT_FALSE(frame.isNull());
        const QRgb corner = frame.pixel(1, 1);
        int other = 0;
        for (int y = 0; y < frame.height(); y += 4)
            for (int x = 0; x < frame.width(); x += 4)
                other += frame.pixel(x, y) != corner ? 1 : 0;
        EXPECT_GT(other, 200) << name.toStdString() << " looks blank";
        const QString path = QString::fromUtf8(QUENDAL_TEST_OUTPUT_DIR) + QStringLiteral("/") + folder + QLatin1Char('/') + name +
                             QStringLiteral(".png");
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(frame.save(path)) << path.toStdString();
    }

    TempAppEnvironment env;
    ContainerMakers container{env};
    ErrorCenter errors;
    std::unique_ptr<QuendalApp> app;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;
};

} // namespace quendal::testing
