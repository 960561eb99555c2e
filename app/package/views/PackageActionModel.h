#pragma once
// The decisions of PackageActionButton: which button it offers for the readiness's status, the
// requests its taps make, and the cellular consent question that a "needs consent" answer opens.
// PackageActionButton.qml lays it out. UI thread only.
#include <functional>
#include <optional>

#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/package/views/PackageActionContent.h"
#include "app/package/views/ReadinessViewModel.h"

namespace quendal {

class PackageActionModel : public quendal::ReadinessViewModel {
    Q_OBJECT
    QML_ELEMENT

    // --- Inputs: readiness (ReadinessViewModel), and whether a missing package on cellular is
    // offered as two buttons at once (the full-screen notice) instead of one.
    Q_PROPERTY(bool inPlaceCellularChoice READ inPlaceCellularChoice WRITE setInPlaceCellularChoice NOTIFY changed FINAL)

    // --- Outputs
    // None without a readiness.
    Q_PROPERTY(Kind kind READ kind NOTIFY changed FINAL)
    Q_PROPERTY(QString label READ label NOTIFY changed FINAL)
    Q_PROPERTY(QString wifiLabel READ wifiLabel CONSTANT FINAL)
    // The consent question, shown while it has a size to confirm.
    Q_PROPERTY(bool consentShown READ consentShown NOTIFY consentChanged FINAL)
    Q_PROPERTY(QString consentTitle READ consentTitle CONSTANT FINAL)
    Q_PROPERTY(QString consentMessage READ consentMessage NOTIFY consentChanged FINAL)

public:
    // Capitalised: QML reads enum values only so (PackageActionModel.Single).
    enum class Kind { None, Single, CellularChoice };
    Q_ENUM(Kind)

    explicit PackageActionModel(QObject *parent = nullptr);

    bool inPlaceCellularChoice() const { return m_inPlaceCellularChoice; }
    void setInPlaceCellularChoice(bool value);

    PackageActionContent content() const;
    Kind kind() const;
    QString label() const { return content().label; }
    static QString wifiLabel() { return QStringLiteral("Download over Wi-Fi"); }

    const std::optional<qint64> &consentBytes() const { return m_consentBytes; }
    bool consentShown() const { return m_consentBytes.has_value(); }
    static QString consentTitle() { return QStringLiteral("Download the language package over cellular?"); }
    QString consentMessage() const;

    // The one button: its request (cellular allowed exactly while waiting for Wi-Fi).
    Q_INVOKABLE void tap();
    // Asks for the package with no cellular decision yet (a screen that offers the package as
    // it comes up); a "needs consent" answer opens the question.
    Q_INVOKABLE void ask() { request(std::nullopt); }
    // The in-place choice's buttons.
    Q_INVOKABLE void downloadOverCellular() { request(true); }
    Q_INVOKABLE void downloadOverWifi() { request(false); }
    // An answer in the consent question closes it and requests with the learner's choice.
    Q_INVOKABLE void chooseCellular(bool allow);
    // The question closed without an answer ("Cancel" or a dismissal).
    Q_INVOKABLE void dismissConsent() { setConsentBytes(std::nullopt); }

    // Asks the readiness for the package; a "needs consent" answer opens the question. The
    // request runs on when the button goes (the readiness owns it). `done` runs after the answer.
    void request(std::optional<bool> allowCellular, std::function<void()> done = {});

signals:
    void consentChanged();

private:
    void setConsentBytes(std::optional<qint64> bytes);

    bool m_inPlaceCellularChoice = false;
    std::optional<qint64> m_consentBytes;
};

} // namespace quendal
