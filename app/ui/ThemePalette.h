#pragma once
// The theme's colours resolved for one appearance, as QML reads them.
#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/ui/ThemeColor.h"

namespace quendal {

class ThemePalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reach the palettes through Theme.")
    Q_PROPERTY(bool dark READ isDark CONSTANT FINAL)
    Q_PROPERTY(QColor background READ background CONSTANT FINAL)
    Q_PROPERTY(QColor card READ card CONSTANT FINAL)
    Q_PROPERTY(QColor secondaryFill READ secondaryFill CONSTANT FINAL)
    Q_PROPERTY(QColor border READ border CONSTANT FINAL)
    Q_PROPERTY(QColor ink READ ink CONSTANT FINAL)
    Q_PROPERTY(QColor inkSecondary READ inkSecondary CONSTANT FINAL)
    Q_PROPERTY(QColor inkTertiary READ inkTertiary CONSTANT FINAL)
    Q_PROPERTY(QColor accent READ accent CONSTANT FINAL)
    Q_PROPERTY(QColor accentFill READ accentFill CONSTANT FINAL)
    Q_PROPERTY(QColor accentSoft READ accentSoft CONSTANT FINAL)
    Q_PROPERTY(QColor goldInk READ goldInk CONSTANT FINAL)
    Q_PROPERTY(QColor gold READ gold CONSTANT FINAL)
    Q_PROPERTY(QColor success READ success CONSTANT FINAL)
    Q_PROPERTY(QColor warning READ warning CONSTANT FINAL)
    Q_PROPERTY(QColor danger READ danger CONSTANT FINAL)
    Q_PROPERTY(QColor roadBackground READ roadBackground CONSTANT FINAL)
    Q_PROPERTY(QColor roadGold READ roadGold CONSTANT FINAL)
    Q_PROPERTY(QColor roadSuccess READ roadSuccess CONSTANT FINAL)

public:
    explicit ThemePalette(ColorScheme scheme, QObject *parent = nullptr);

    ColorScheme scheme() const { return m_scheme; }
    bool isDark() const { return m_scheme == ColorScheme::dark; }

    QColor background() const { return palette::background.resolve(m_scheme); }
    QColor card() const { return palette::card.resolve(m_scheme); }
    QColor secondaryFill() const { return palette::secondaryFill.resolve(m_scheme); }
    QColor border() const { return palette::border.resolve(m_scheme); }
    QColor ink() const { return palette::ink.resolve(m_scheme); }
    QColor inkSecondary() const { return palette::inkSecondary.resolve(m_scheme); }
    QColor inkTertiary() const { return palette::inkTertiary.resolve(m_scheme); }
    QColor accent() const { return palette::accent.resolve(m_scheme); }
    QColor accentFill() const { return palette::accentFill.resolve(m_scheme); }
    QColor accentSoft() const { return palette::accentSoft.resolve(m_scheme); }
    QColor goldInk() const { return palette::goldInk.resolve(m_scheme); }
    QColor gold() const { return palette::gold.resolve(m_scheme); }
    QColor success() const { return palette::success.resolve(m_scheme); }
    QColor warning() const { return palette::warning.resolve(m_scheme); }
    QColor danger() const { return palette::danger.resolve(m_scheme); }
    QColor roadBackground() const { return quendal::roadBackground(); }
    QColor roadGold() const { return quendal::roadGold.resolve(m_scheme); }
    QColor roadSuccess() const { return quendal::roadSuccess.resolve(m_scheme); }

    // The colour of "der", "die" or "das"; any other text gets ink (and a warning), so a
    // noun without a known article still reads.
    Q_INVOKABLE QColor articleColor(const QString &article) const;
    // The colour of one of the names above ("warning" …), for view models that pick a colour
    // by name; an unknown name gets ink (and a warning).
    Q_INVOKABLE QColor named(const QString &name) const;

private:
    ColorScheme m_scheme;
};

} // namespace quendal
