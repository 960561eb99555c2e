#pragma once
// Texts that clients send and the server passes on to other clients (names, emoji, builds):
// control and format characters removed, cut to a number of code points without splitting one.
#include <QString>

namespace quendal::server {

QString safeText(const QString &text, int maxCodePoints);

} // namespace quendal::server
