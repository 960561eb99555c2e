#pragma once
// A phone-sized offscreen window that shows one view of the QML module, finds its items by object
// name and writes light and dark frames under the test output folder for a person to look at.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <utility>

#include "app/ui/ShellSettings.h"
#include "app/ui/Theme.h"
#include "app/ui/ThemePalette.h"
#include "support/NextFrame.h"
#include "support/VisualTree.h"
#include "QuendalPaths.h"

namespace quendal::testing {

class OffscreenView {
public:
    // `area` names the folder under the test output folder the frames go to.
    explicit OffscreenView(QString area, QSize size = QSize(390, 844))
        : area_(std::move(area))
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(size);
    }
    ~OffscreenView()
    {
        delete view_;
        ShellSettings::instance()->setAppearance(Appearance::system);
    }
    OffscreenView(const OffscreenView &) = delete;
    OffscreenView &operator=(const OffscreenView &) = delete;

    // A view of the module made with its required properties, filling the window; it replaces the
    // view shown before and goes with this object.
    QQuickItem *show(const QByteArray &type, const QVariantMap &properties = {})
    {
        delete view_;
        view_ = nullptr;
        QQmlComponent component(&engine);
        component.setData("import Quendal\n" + type + " {}\n", QUrl());
        QObject *made = component.createWithInitialProperties(properties);
        EXPECT_NE(made, nullptr) << component.errorString().toStdString();
        auto *item = qobject_cast<QQuickItem *>(made);
        if (!item) {
            delete made;
            return nullptr;
        }
        view_ = item;
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(window.width(), window.height()));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return item;
    }

    // An item of the shown view by object name, Repeater-made ones included; null when absent.
    QQuickItem *item(const QString &name) const
    {
        return view_ ? findVisualItem(window.contentItem(), name) : nullptr;
    }

    // Resizes the window and the view, e.g. to draw a long page whole.
    void resize(QSize size)
    {
        window.resize(size);
        if (view_)
            view_->setSize(QSizeF(size));
    }

    // Draws the window in the light and the dark appearance and writes both frames as
    // "<name>-light.png" and "<name>-dark.png"; returns them (light, dark).
    std::pair<QImage, QImage> grabBoth(const QString &name)
    {
        std::pair<QImage, QImage> frames;
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            ShellSettings::instance()->setAppearance(appearance);
            window.setColor(Theme::instance()->colors()->background()); // the page a view lies on
            EXPECT_TRUE(waitForFrame(window));
            const QImage frame = window.grabWindow();
            const QString out = QStringLiteral(QUENDAL_TEST_OUTPUT_DIR "/") + area_ + QLatin1Char('/') + name
                + QLatin1Char('-') + rawValue(appearance) + QStringLiteral(".png");
            QDir().mkpath(QFileInfo(out).path());
            EXPECT_TRUE(frame.save(out)) << out.toStdString();
            (appearance == Appearance::light ? frames.first : frames.second) = frame;
        }
        return frames;
    }

    // The average brightness of a frame (0–255): light and dark frames must differ clearly.
    static double brightness(const QImage &frame)
    {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < frame.height(); y += 7)
            for (int x = 0; x < frame.width(); x += 7, ++n)
                sum += qGray(frame.pixel(x, y));
        return n ? sum / n : 0;
    }

    QQmlEngine engine;
    QQuickWindow window;

private:
    QString area_;
    QPointer<QQuickItem> view_; // a test may delete the view itself
};

} // namespace quendal::testing
