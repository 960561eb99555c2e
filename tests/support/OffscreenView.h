#pragma once
// A phone-sized offscreen window that shows one view of the QML module, finds its items by object
// name and writes light and dark frames under the test output folder for a person to look at.
// Every frame of a whole screen is also laid out on the narrowest and the widest phone, where
// each shown text must be whole and inside the window (see LayoutChecks.h).
// QML's settings singletons are made over the running test's store (TempAppEnvironment::current(),
// taken when the view is made, or when a view is shown if the test's came later); a test without
// one gets a store of the view's own.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include "app/ui/LearningScript.h"
#include "app/ui/ShellSettings.h"
#include "app/ui/Theme.h"
#include "app/ui/ThemePalette.h"
#include "support/LayoutChecks.h"
#include "support/NextFrame.h"
#include "support/QmlSettings.h"
#include "support/QtPrinters.h"
#include "support/TempAppEnvironment.h"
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
        settings();
    }
    ~OffscreenView()
    {
        delete view_;
        if (settings_)
            settings_->shell.setAppearance(Appearance::system);
    }
    OffscreenView(const OffscreenView &) = delete;
    OffscreenView &operator=(const OffscreenView &) = delete;

    // The learning language the views write and the shell's views are made for (German until
    // set), as the app sets it for its window.
    void setLearnLanguage(LearnLanguage language)
    {
        LearningScript::of(engine).setLanguage(language);
        ShellForQml::share(settings().store, language);
    }

    // What QML's singletons are for this view.
    QmlSettings &settings()
    {
        // The test's store came after the view's own: nothing is shown yet, so take it now.
        if (ownStore_ && !view_ && TempAppEnvironment::current()) {
            settings_.reset();
            ownSettings_.reset();
            ownStore_.reset();
        }
        if (!settings_) {
            TempAppEnvironment *env = TempAppEnvironment::current();
            if (!env) {
                ownStore_ = std::make_unique<QTemporaryDir>();
                ownSettings_ = std::make_unique<AppSettings>(ownStore_->filePath(QStringLiteral("settings.ini")));
            }
            settings_.emplace(env ? env->settings() : *ownSettings_);
        }
        return *settings_;
    }
    // The appearance the theme shows, as the settings sheet sets it.
    void setAppearance(Appearance appearance) { settings().shell.setAppearance(appearance); }

    // A view of the module made with its required properties, filling the window; it replaces the
    // view shown before and goes with this object.
    QQuickItem *show(const QByteArray &type, const QVariantMap &properties = {})
    {
        delete view_;
        view_ = nullptr;
        settings();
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

    // The shown button whose text is `text`; null when none.
    QQuickItem *buttonWithText(const QString &text) const
    {
        return view_ ? findShownButton(window.contentItem(), text) : nullptr;
    }

    // Whether the item of that name is there and shown.
    bool shows(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    // A click in the middle of the shown item of that name, then the events it caused.
    void tap(const QString &name) { tapFound([&] { return item(name); }, name); }
    // The same on the shown button whose text is `text`.
    void tapButton(const QString &text)
    {
        tapFound([&] { return buttonWithText(text); }, text);
    }

    // Resizes the window and the view, e.g. to draw a long page whole.
    void resize(QSize size)
    {
        window.resize(size);
        if (view_)
            view_->setSize(QSizeF(size));
    }

    // The phone widths every whole screen must fit.
    static constexpr int kNarrowest = 360;
    static constexpr int kWidest = 430;

    // Draws the window in the light and the dark appearance and writes both frames as
    // "<name>-light.png" and "<name>-dark.png"; returns them (light, dark). A whole screen is
    // then drawn on the narrowest and the widest phone too ("<name>-360.png", "<name>-430.png"),
    // and a text cut or past a side at any of the three widths fails the test.
    std::pair<QImage, QImage> grabBoth(const QString &name)
    {
        std::pair<QImage, QImage> frames = grabAppearances(name);
        if (isWholeScreen())
            expectFitsPhoneWidths(name);
        return frames;
    }

    // Whether the window shows a whole screen rather than one control: phone-sized.
    bool isWholeScreen() const
    {
        return window.width() >= kNarrowest && window.width() <= kWidest && window.height() >= 600;
    }

    // Lays the view out at each phone width (then back at its own), drawing each and expecting
    // every shown text whole and inside the window. The view keeps its place and its margins to
    // the window's sides.
    void expectFitsPhoneWidths(const QString &name)
    {
        const QSize own = window.size();
        const qreal viewWidth = view_ ? view_->width() : 0;
        const auto layOut = [&](int width) {
            window.resize(width, own.height());
            if (view_)
                view_->setWidth(viewWidth + width - own.width());
        };
        EXPECT_EQ(textFaults(window), QStringList{}) << name.toStdString() << " at " << own.width();
        for (const int width : {kNarrowest, kWidest}) {
            if (width == own.width())
                continue;
            layOut(width);
            EXPECT_TRUE(waitForFrame(window));
            save(window.grabWindow(), name + QLatin1Char('-') + QString::number(width));
            EXPECT_EQ(textFaults(window), QStringList{}) << name.toStdString() << " at " << width;
        }
        layOut(own.width());
        EXPECT_TRUE(waitForFrame(window));
    }

    // Writes a frame as <output>/<area>/<name>.png.
    void save(const QImage &frame, const QString &name) const
    {
        const QString out = QString::fromUtf8(QUENDAL_TEST_OUTPUT_DIR) + QStringLiteral("/") + area_ + QLatin1Char('/') + name + QStringLiteral(".png");
        QDir().mkpath(QFileInfo(out).path());
        EXPECT_TRUE(frame.save(out)) << out.toStdString();
    }

    // The light and dark frames alone, for a state a gesture holds (a row swiped open), where
    // texts slide out of the window on purpose.
    std::pair<QImage, QImage> grabAppearances(const QString &name)
    {
        std::pair<QImage, QImage> frames;
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            setAppearance(appearance);
            window.setColor(settings().theme.colors()->background()); // the page a view lies on
            EXPECT_TRUE(waitForFrame(window));
            const QImage frame = window.grabWindow();
            save(frame, name + QLatin1Char('-') + rawValue(appearance));
            (appearance == Appearance::light ? frames.first : frames.second) = frame;
        }
        return frames;
    }

public:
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

private:
    // Before the engine and the window: they go first.
    std::unique_ptr<QTemporaryDir> ownStore_;
    std::unique_ptr<AppSettings> ownSettings_;
    std::optional<QmlSettings> settings_;

public:
    QQmlEngine engine;
    QQuickWindow window;

private:
    template <class Find> void tapFound(Find find, const QString &what)
    {
        // Positioners lay out just before a frame: a tap read off a layout not yet redone lands
        // where the item was before.
        ASSERT_TRUE(waitForFrame(window));
        QQuickItem *found = find();
        ASSERT_TRUE(found && found->isVisible()) << what.toStdString();
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          found->mapToScene(QPointF(found->width() / 2, found->height() / 2)).toPoint());
        QCoreApplication::processEvents();
    }

    QString area_;
    QPointer<QQuickItem> view_; // a test may delete the view itself
};

} // namespace quendal::testing
