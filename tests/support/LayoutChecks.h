#pragma once
// Layout faults a person would see on a narrow phone, found in a drawn view's visual tree: a text
// that is cut (elided or past its line count) while the screen shows it whole nowhere else, a
// text whose words spill out of its own box, a text that runs past the window's left or right
// edge, and items of a row of chips that overlap.
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace quendal::testing {

namespace layout {

inline bool shown(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at; at = at->parentItem())
        if (!at->isVisible() || at->opacity() <= 0)
            return false;
    return true;
}

inline bool isText(const QQuickItem *item) { return item->inherits("QQuickText"); }

inline QString describe(const QQuickItem *item)
{
    const QString name = item->objectName().isEmpty() ? QStringLiteral("(unnamed)") : item->objectName();
    return name + QStringLiteral(" \"") + item->property("text").toString() + QLatin1Char('"');
}

// The shown texts of the tree that are whole (not cut).
inline void collectWholeTexts(QQuickItem *item, QStringList &texts)
{
    if (!shown(item))
        return;
    if (isText(item) && !item->property("truncated").toBool())
        texts.append(item->property("text").toString());
    for (QQuickItem *child : item->childItems())
        collectWholeTexts(child, texts);
}

inline void collectTextFaults(QQuickItem *item, const QQuickWindow &window, const QStringList &whole, QStringList &faults)
{
    if (!shown(item))
        return;
    if (isText(item) && !item->property("text").toString().isEmpty() && item->width() > 0) {
        const QString what = describe(item);
        // A short form (a title over the text itself) is fine while the whole text shows too.
        if (item->property("truncated").toBool() && !whole.contains(item->property("text").toString()))
            faults.append(what + QStringLiteral(" is cut"));
        // Words that do not fit their wrapped lines stick out of the box.
        const double content = item->property("contentWidth").toDouble();
        if (content > item->width() + 1)
            faults.append(what + QStringLiteral(" is %1 wide in a box of %2").arg(content).arg(item->width()));
        // A text partly on screen must be whole across: nothing past the window's sides.
        const QRectF box = item->mapRectToScene(QRectF(0, 0, std::min(item->width(), content), item->height()));
        const bool onScreen = box.right() > 0 && box.left() < window.width() && box.bottom() > 0
            && box.top() < window.height();
        if (onScreen && (box.left() < -1 || box.right() > window.width() + 1))
            faults.append(what + QStringLiteral(" runs past the window's side (%1 … %2 of %3)")
                                     .arg(box.left())
                                     .arg(box.right())
                                     .arg(window.width()));
    }
    for (QQuickItem *child : item->childItems())
        collectTextFaults(child, window, whole, faults);
}

} // namespace layout

// Every shown text of the window that is cut, spills out of its box or runs past a side.
inline QStringList textFaults(const QQuickWindow &window)
{
    QStringList whole;
    layout::collectWholeTexts(window.contentItem(), whole);
    QStringList faults;
    layout::collectTextFaults(window.contentItem(), window, whole, faults);
    return faults;
}

// The shown children of `row` (a Flow or Row of chips) whose boxes overlap another's.
inline QStringList overlappingChildren(const QQuickItem *row)
{
    QStringList faults;
    QList<const QQuickItem *> chips;
    for (const QQuickItem *child : row->childItems())
        if (layout::shown(child) && child->width() > 0 && child->height() > 0)
            chips.append(child);
    for (int i = 0; i < chips.size(); ++i)
        for (int j = i + 1; j < chips.size(); ++j) {
            const QRectF a(chips[i]->position(), chips[i]->size());
            const QRectF b(chips[j]->position(), chips[j]->size());
            if (a.intersected(b).width() > 0.5 && a.intersected(b).height() > 0.5)
                faults.append(QStringLiteral("%1 overlaps %2").arg(chips[i]->objectName(), chips[j]->objectName()));
        }
    return faults;
}

} // namespace quendal::testing
