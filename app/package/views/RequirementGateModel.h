#pragma once
// The decisions of RequirementGate and NeedsPackageView for one feature area: whether the gated
// screen opens with the readiness's capabilities (always without a readiness), and otherwise
// what the notice says. Re-evaluated whenever the readiness changes, so the screen replaces the
// notice the moment the package or the speech assets arrive. UI thread only.
#include <optional>

#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/package/views/NeedsPackageContent.h"
#include "app/package/views/ReadinessViewModel.h"

namespace quendal {

class RequirementGateModel : public quendal::ReadinessViewModel {
    Q_OBJECT
    QML_ELEMENT

    // --- Inputs: readiness (ReadinessViewModel), and the area's raw text ("lesson", "freeSpeech", …).
    Q_PROPERTY(QString area READ area WRITE setArea NOTIFY changed FINAL)

    // --- Outputs
    // The gated screen shows: no readiness, or nothing the area needs is missing.
    Q_PROPERTY(bool opens READ opens NOTIFY changed FINAL)
    // The notice draws something: a readiness is there and the area is known.
    Q_PROPERTY(bool drawn READ drawn NOTIFY changed FINAL)
    Q_PROPERTY(QString identifier READ identifier NOTIFY changed FINAL)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed FINAL)
    Q_PROPERTY(QString symbolColor READ symbolColor NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(bool forSpeech READ forSpeech NOTIFY changed FINAL)
    Q_PROPERTY(QString hint READ hint NOTIFY changed FINAL)

public:
    explicit RequirementGateModel(QObject *parent = nullptr);

    QString area() const { return m_area; }
    void setArea(const QString &area);

    // Empty without a readiness or for an unknown area.
    std::optional<NeedsPackageContent> content() const;
    bool opens() const;
    bool drawn() const { return content().has_value(); }
    QString identifier() const { return QStringLiteral("gate.") + m_area; }
    QString symbol() const;
    QString symbolColor() const;
    QString title() const;
    bool forSpeech() const;
    QString hint() const;

private:
    QString m_area;
};

} // namespace quendal
