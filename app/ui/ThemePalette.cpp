/*
 * Finds a colour by text given at run time, either an article or the name of a palette property,
 * and resolves it for the scheme fixed at construction.
 */
#include "app/ui/ThemePalette.h"

#include <QDebug>
#include <QMetaProperty>

namespace quendal {

ThemePalette::ThemePalette(ColorScheme scheme, QObject *parent)
    : QObject(parent)
    , m_scheme(scheme)
{
}

QColor ThemePalette::articleColor(const QString &article) const
{
    const std::optional<Article> known = articleFromRaw(article.toStdString());
    if (!known) {
        qWarning().noquote() << "theme: no article colour for" << article;
        return ink();
    }
    return quendal::articleColor(*known).resolve(m_scheme);
}

QColor ThemePalette::named(const QString &name) const
{
    const QMetaObject *meta = metaObject();
    const int index = meta->indexOfProperty(name.toUtf8().constData());
    // indexOfProperty() gives -1 for an unknown name, which is below propertyOffset(), as are
    // properties inherited from QObject. The type check then refuses "dark", a bool.
    if (index < meta->propertyOffset() || meta->property(index).metaType() != QMetaType::fromType<QColor>()) {
        qWarning().noquote() << "theme: no colour named" << name;
        return ink();
    }
    return meta->property(index).read(this).value<QColor>();
}

} // namespace quendal
