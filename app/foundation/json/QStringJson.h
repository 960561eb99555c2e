#pragma once
// QString members of records with field lists: read and written as JSON text (UTF-8), hashed
// with Qt's std::hash<QString>.
#include <string>

#include <QHashFunctions>
#include <QString>

#include "core/json/StrictJson.h"

namespace quendal::json {

template <> struct Decoder<QString> {
    static QString decode(const Node &n) { return QString::fromStdString(n.as<std::string>()); }
};
template <> struct Encoder<QString> {
    static Json encode(const QString &v) { return v.toStdString(); }
};

} // namespace quendal::json
