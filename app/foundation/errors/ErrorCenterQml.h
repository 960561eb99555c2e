#pragma once
// Makes ErrorCenter::shared() the QML singleton "ErrorCenter" of the module Quendal.
#include <QtQml/qqml.h>

#include "app/foundation/errors/ErrorCenter.h"

namespace quendal {

// QML's singleton ErrorCenter is ErrorCenter::shared(); the engine does not own it.
struct ErrorCenterForeign {
    Q_GADGET
    QML_FOREIGN(ErrorCenter)
    QML_NAMED_ELEMENT(ErrorCenter)
    QML_SINGLETON

public:
    static ErrorCenter *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
};

} // namespace quendal
