// The cards' gap mark, U+FF3F FULLWIDTH LOW LINE, drawn by the app's text fonts as a low line:
// no system font has it, so a box would stand in the sentence without the bundled glyph. The frame
// goes to <test output>/fonts/ for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "app/ui/ShellFonts.h"
#include "support/NextFrame.h"
#include "QuendalPaths.h"

using namespace quendal;

TEST(GapFont, TheGapMarkIsDrawnAsALowLineNotABox)
{
    ShellFonts::install();
    const QChar gap(0xFF3F);
    EXPECT_TRUE(QFontMetrics(QGuiApplication::font()).inFont(gap)) << "no text font draws U+FF3F";

    // Two marks as a card shows them, large, in the app's default font.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nText { text: \"\\uFF3F\\uFF3F\"; font.pixelSize: 96; color: \"black\" }", QUrl());
    std::unique_ptr<QQuickItem> text(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(text) << component.errorString().toStdString();
    QQuickWindow window;
    window.resize(320, 160);
    window.setColor(Qt::white);
    text->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(quendal::testing::waitForFrame(window));
    const QImage frame = window.grabWindow();
    const QString folder = QString::fromUtf8(QUENDAL_TEST_OUTPUT_DIR) + QStringLiteral("/fonts");
    QDir().mkpath(folder);
    EXPECT_TRUE(frame.save(folder + QStringLiteral("/gap-mark.png")));

    // The ink: a low line is a flat bar in the lower half of the line; a box for a missing glyph
    // is about as tall as it is wide and reaches up into the upper half.
    int top = frame.height(), bottom = -1, left = frame.width(), right = -1;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (qGray(frame.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(bottom, 0) << "nothing drawn";
    const double scale = frame.height() / double(window.height());
    EXPECT_GT(right - left + 1, 6 * (bottom - top + 1)) << "ink " << right - left + 1 << " × " << bottom - top + 1;
    EXPECT_GT(top / scale, text->height() / 2) << "ink starts at " << top / scale << " of " << text->height();
}
