#include "app/ui/ThemePalette.h"

#include <QDebug>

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

} // namespace quendal
