#pragma once
// Texts of the speech views: English keys looked up for the current locale (the key is the
// fallback), then their "%@" placeholders filled in order.
#include <QString>
#include <QStringList>

namespace quendal::viewtext {

// The localised text of a key.
QString localized(const char *key);
QString localized(const QString &key);
// `text` with its n-th "%@" replaced by the n-th argument; surplus placeholders stay as they are.
QString filled(const QString &text, const QStringList &arguments);

} // namespace quendal::viewtext
