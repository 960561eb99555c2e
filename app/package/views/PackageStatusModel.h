#pragma once
// The decisions of PackageStatusView: what one style shows for the package status of the
// readiness it is given (nothing without one), and the row's "Check now". PackageStatusView.qml
// lays it out. UI thread only.
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/package/views/PackageStatusContent.h"
#include "app/package/views/ReadinessViewModel.h"

namespace quendal {

class PackageStatusModel : public quendal::ReadinessViewModel {
    Q_OBJECT
    QML_ELEMENT

    // --- Inputs: readiness (ReadinessViewModel), and the style: "row", "banner", "gate" or "inline".
    Q_PROPERTY(QString style READ style WRITE setStyle NOTIFY changed FINAL)

    // --- Outputs
    Q_PROPERTY(bool drawn READ drawn NOTIFY changed FINAL)
    Q_PROPERTY(QString identifier READ identifier NOTIFY changed FINAL)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed FINAL)
    Q_PROPERTY(QString symbolColor READ symbolColor NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString text READ text NOTIFY changed FINAL)
    Q_PROPERTY(QString textColor READ textColor NOTIFY changed FINAL)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY changed FINAL)
    Q_PROPERTY(QString note READ note NOTIFY changed FINAL)
    Q_PROPERTY(QString noteColor READ noteColor NOTIFY changed FINAL)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed FINAL)
    Q_PROPERTY(bool showsSpinner READ showsSpinner NOTIFY changed FINAL)
    // The package action button at the end (row) or below (banner, inline).
    Q_PROPERTY(bool showsAction READ showsAction NOTIFY changed FINAL)
    Q_PROPERTY(bool showsCheckNow READ showsCheckNow NOTIFY changed FINAL)

public:
    explicit PackageStatusModel(QObject *parent = nullptr);

    QString style() const { return m_style; }
    void setStyle(const QString &style);

    // Nothing is drawn without a readiness or with an unknown style.
    PackageStatusContent content() const;

    bool drawn() const { return content().drawn; }
    QString identifier() const { return content().identifier; }
    QString symbol() const { return content().symbol; }
    QString symbolColor() const { return content().symbolColor; }
    QString title() const { return content().title; }
    QString text() const { return content().text; }
    QString textColor() const { return content().textColor; }
    bool showsProgress() const { return content().showsProgress; }
    double progress() const { return content().progress; }
    QString note() const { return content().note; }
    QString noteColor() const { return content().noteColor; }
    QString explanation() const { return content().explanation; }
    bool showsSpinner() const { return content().showsSpinner; }
    bool showsAction() const { return content().trailing == PackageStatusContent::Trailing::action; }
    bool showsCheckNow() const { return content().trailing == PackageStatusContent::Trailing::checkNow; }

    // "Check now": a forced update check, only while the store is ready; it runs to its end
    // even when the view goes. `done` runs when it has ended.
    void checkNow(ModelStore::Done done);
    Q_INVOKABLE void checkNow() { checkNow({}); }

private:
    QString m_style = QStringLiteral("row");
};

} // namespace quendal
