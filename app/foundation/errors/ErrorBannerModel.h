#pragma once
// Which error a screen's banner shows: the open error of the first of its areas, in the given
// priority order, that has one in the centre. ErrorBanner.qml lays it out. UI thread only.
#include <optional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/errors/AppError.h"
#include "app/foundation/errors/ErrorArea.h"

namespace quendal {

class ErrorCenter;

class ErrorBannerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Without a centre the banner shows nothing.
    Q_PROPERTY(QObject *center READ centerObject WRITE setCenterObject NOTIFY centerChanged)
    // Area raw values in priority order; unknown ones are left out.
    Q_PROPERTY(QStringList areas READ areaTexts WRITE setAreaTexts NOTIFY areasChanged)
    Q_PROPERTY(bool shown READ isShown NOTIFY errorChanged)
    // The AppError shown, or nothing.
    Q_PROPERTY(QVariant error READ errorVariant NOTIFY errorChanged)
    // Its area's raw value and its id: a new error of the same area is a change too.
    Q_PROPERTY(QString area READ areaText NOTIFY errorChanged)
    Q_PROPERTY(QString errorId READ errorId NOTIFY errorChanged)

public:
    explicit ErrorBannerModel(QObject *parent = nullptr);

    void setCenter(ErrorCenter *center);
    ErrorCenter *center() const { return m_center.data(); }
    void setAreas(const QList<ErrorArea> &areas);
    const QList<ErrorArea> &areas() const { return m_areas; }

    const std::optional<AppError> &error() const { return m_error; }
    bool isShown() const { return m_error.has_value(); }

    // The close button: clears the shown error's area in the centre.
    Q_INVOKABLE void dismiss();

signals:
    void centerChanged();
    void areasChanged();
    void errorChanged();

private:
    QObject *centerObject() const;
    void setCenterObject(QObject *center);
    QStringList areaTexts() const;
    void setAreaTexts(const QStringList &texts);
    QVariant errorVariant() const;
    QString areaText() const;
    QString errorId() const;
    void update();

    QPointer<ErrorCenter> m_center;
    QMetaObject::Connection m_centerConnection;
    QList<ErrorArea> m_areas;
    std::optional<AppError> m_error;
};

} // namespace quendal
