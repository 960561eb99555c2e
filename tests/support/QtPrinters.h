#pragma once
// Failed comparisons of Qt's texts and boxes print them, not their bytes.
#include <ostream>

#include <QRectF>
#include <QString>
#include <QStringList>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &lines, std::ostream *os)
{
    *os << "{\n";
    for (const QString &line : lines)
        *os << "  \"" << line.toStdString() << "\"\n";
    *os << "}";
}
inline void PrintTo(const QRectF &box, std::ostream *os)
{
    *os << box.x() << ',' << box.y() << ' ' << box.width() << " x " << box.height();
}
