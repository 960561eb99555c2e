#pragma once
// Failed comparisons of Qt's texts print the texts, not their bytes.
#include <ostream>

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
