#pragma once
// The decisions of the error card: its symbol, texts, which buttons it shows with which labels
// and identifiers, and what a tap does. ErrorCard.qml lays it out; code and tests drive it
// directly. UI thread only.
#include <functional>
#include <optional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/errors/AppError.h"
#include "app/foundation/errors/ErrorCardServices.h"
#include "app/foundation/errors/ProblemReport.h"
#include "app/foundation/lists/RecordListModel.h"

namespace quendal {

class ErrorCenter;

// The symbol shown beside the title, by kind (platform symbol names).
QString errorCardSymbol(const AppErrorKind &kind);
// The button title of an action on an error: "Try again" ("Reconnect" for most race errors),
// "Open Settings", "Load language package", "Download", "Skip", "Back", "Report a problem".
QString actionLabel(const AppErrorAction &action, const AppError &error);
// "error.action." followed by the action's log text.
QString actionIdentifier(const AppErrorAction &action);
// An action from its log text, "loadLevel:<level>" for a level; nothing for any other text.
std::optional<AppErrorAction> actionFromText(const QString &text);

struct ErrorCardButton {
    AppErrorAction action;
    QString label;
    QString identifier;
    bool primary = false;
    QString systemImage; // only the report button has one

    friend bool operator==(const ErrorCardButton &, const ErrorCardButton &) = default;

    // For the views: action (log text), level, label, identifier, primary, report, systemImage.
    QVariantMap toVariant() const;
    static QList<QByteArray> viewRoles();
};

class ErrorCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // --- Inputs. QML gives the screen's own retry and action handler as flags and receives the
    // calls as signals; C++ gives functions.
    // An AppError; anything else shows no card.
    Q_PROPERTY(QVariant error READ errorVariant WRITE setErrorVariant NOTIFY changed)
    // The smaller inline variant; also hides the report button.
    Q_PROPERTY(bool compact READ isCompact WRITE setCompact NOTIFY changed)
    // Actions after the kind's own, as log texts ("skip", "loadLevel:B1").
    Q_PROPERTY(QStringList extra READ extraTexts WRITE setExtraTexts NOTIFY changed)
    // The screen has its own retry (retryRequested), used instead of the centre's.
    Q_PROPERTY(bool ownRetry READ ownRetryFlag WRITE setOwnRetryFlag NOTIFY changed)
    // The screen performs actions itself (actionRequested).
    Q_PROPERTY(bool handlesActions READ handlesActionsFlag WRITE setHandlesActionsFlag NOTIFY changed)
    // The card shows a close button (dismissRequested).
    Q_PROPERTY(bool dismissible READ dismissibleFlag WRITE setDismissibleFlag NOTIFY changed)
    // The error centre to use; the shared one when not set.
    Q_PROPERTY(QObject *center READ centerObject WRITE setCenterObject NOTIFY changed)

    // --- Outputs.
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    // The card's accessibility identifier, "error.<area>".
    Q_PROPERTY(QString identifier READ identifier NOTIFY changed)
    Q_PROPERTY(QString systemImage READ systemImage NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // Empty for a quiet error.
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(bool showsClose READ showsClose NOTIFY changed)
    // One row per button, in order (ErrorCardButton::toVariant), keyed by identifier.
    Q_PROPERTY(quendal::RecordListModel *buttons READ buttonModel CONSTANT)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)
    Q_PROPERTY(QString closeIdentifier READ closeIdentifier CONSTANT)

public:
    explicit ErrorCardModel(QObject *parent = nullptr);
    ~ErrorCardModel() override;

    void setError(const AppError &error);
    void clearError();
    const std::optional<AppError> &error() const { return m_error; }
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    void setExtra(const QList<AppErrorAction> &extra);
    const QList<AppErrorAction> &extra() const { return m_extra; }
    // The screen's own retry; empty for none.
    void setRetry(std::function<void()> retry);
    // The screen's handler for the actions it performs; empty for none.
    void setOnAction(std::function<void(const AppErrorAction &)> onAction);
    // Shows the close button, which calls it; empty for none.
    void setOnDismiss(std::function<void()> onDismiss);
    // nullptr: the shared centre.
    void setCenter(ErrorCenter *center);
    ErrorCenter &center() const;
    // Replaces the services of the centre's container for this card.
    void setServices(ErrorCardServices services);
    ErrorCardServices services() const;

    bool hasError() const { return m_error.has_value(); }
    QString identifier() const;
    QString systemImage() const;
    QString title() const;
    QString hint() const;
    bool showsClose() const;
    // The default actions, then the extra ones, keeping the available ones (each once).
    QList<AppErrorAction> availableActions() const;
    const QList<ErrorCardButton> &buttons() const { return m_buttons; }
    RecordListModel *buttonModel() { return &m_buttonModel; }
    static QString closeLabel() { return QStringLiteral("Close"); }
    static QString closeIdentifier() { return QStringLiteral("error.dismiss"); }
    // The report made when the card was last rebuilt with a report button.
    const std::optional<ProblemReport> &report() const { return m_report; }

    // What a (non-report) button does: logs "I <log area>: card <kind>: <action>" and acts.
    void perform(const AppErrorAction &action);
    // A tap on button `index`: the report button shares the report, any other performs.
    Q_INVOKABLE void trigger(int index);
    // Writes the report and opens its folder; false when it could not be written.
    Q_INVOKABLE bool shareReport();
    // A tap on the close button.
    Q_INVOKABLE void dismiss();

signals:
    void changed();
    void retryRequested();
    // The action's log text and, for loadLevel, the level.
    void actionRequested(const QString &action, const QString &level);
    void dismissRequested();

private:
    QVariant errorVariant() const;
    void setErrorVariant(const QVariant &error);
    QStringList extraTexts() const;
    void setExtraTexts(const QStringList &texts);
    bool ownRetryFlag() const { return m_ownRetryFlag; }
    void setOwnRetryFlag(bool on);
    bool handlesActionsFlag() const { return m_handlesActionsFlag; }
    void setHandlesActionsFlag(bool on);
    bool dismissibleFlag() const { return m_dismissibleFlag; }
    void setDismissibleFlag(bool on);
    QObject *centerObject() const;
    void setCenterObject(QObject *center);

    bool hasOwnRetry() const { return m_retry || m_ownRetryFlag; }
    bool hasOnAction() const { return m_onAction || m_handlesActionsFlag; }
    void callOnAction(const AppErrorAction &action);
    bool isAvailable(const AppErrorAction &action, const ErrorCardServices &services) const;
    void watchCenter();
    // Inputs changed: everything is announced.
    void rebuild() { rebuild(true); }
    // The centre changed: announced only when the buttons did.
    void rebuild(bool announce);

    std::optional<AppError> m_error;
    bool m_compact = false;
    QList<AppErrorAction> m_extra;
    std::function<void()> m_retry;
    std::function<void(const AppErrorAction &)> m_onAction;
    std::function<void()> m_onDismiss;
    bool m_ownRetryFlag = false;
    bool m_handlesActionsFlag = false;
    bool m_dismissibleFlag = false;
    QPointer<ErrorCenter> m_center;
    QMetaObject::Connection m_centerConnection;
    QMetaObject::Connection m_centerGoneConnection;
    std::optional<ErrorCardServices> m_services;

    QList<ErrorCardButton> m_buttons;
    RecordListModel m_buttonModel;
    std::optional<ProblemReport> m_report;
};

} // namespace quendal
