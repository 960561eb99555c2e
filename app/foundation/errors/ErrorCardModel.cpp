/*
 * Works out what an error card shows and carries out its buttons. The input setters store a value
 * and call rebuild(), which keeps the actions something can carry out, turns them into button rows
 * and makes or drops the problem report. The centre's openChanged leads to the same rebuild. A tap
 * enters through trigger(), which sends the report button to shareReport() and the others to
 * perform(). There the screen's own handlers come before the centre and the services, the same
 * sources isAvailable() asks, so the two must be changed together.
 */
#include "app/foundation/errors/ErrorCardModel.h"

#include <utility>

#include <QCoreApplication>
#include <QMetaObject>

#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/log/Log.h"

namespace quendal {

using Case = AppErrorKind::Case;
using ActionCase = AppErrorAction::Case;

// Kinds not listed fall to the warning triangle, so a new kind gets that symbol without any
// compiler hint.
QString errorCardSymbol(const AppErrorKind &kind)
{
    switch (kind.which()) {
    case Case::serverStatus:
    case Case::offline:
    case Case::serverUnreachable:
    case Case::raceConnectionLost:
    case Case::raceResetFailed: return QStringLiteral("wifi.exclamationmark");
    case Case::diskFull:
    case Case::saveFailed: return QStringLiteral("externaldrive.badge.exclamationmark");
    case Case::sentenceAudioMissing:
    case Case::packageMissing:
    case Case::packageLoading: return QStringLiteral("arrow.down.circle");
    case Case::micDenied:
    case Case::micUnavailable: return QStringLiteral("mic.slash.fill");
    default: return QStringLiteral("exclamationmark.triangle.fill");
    }
}

QString actionLabel(const AppErrorAction &action, const AppError &error)
{
    switch (action.which()) {
    case ActionCase::retry: {
        // The wording depends on the error's area, not on its kind alone: raceConnectionLost in
        // the race area gives "Reconnect", while raceNoStations there, or an error of another
        // area, gives "Try again".
        const bool keepsTryAgain =
            error.kind.which() == Case::raceResetFailed || error.kind.which() == Case::raceNoStations;
        return error.area == ErrorArea::race && !keepsTryAgain ? QStringLiteral("Reconnect")
                                                                : QStringLiteral("Try again");
    }
    case ActionCase::openSystemSettings: return QStringLiteral("Open Settings");
    case ActionCase::downloadPackage: return QStringLiteral("Load language package");
    case ActionCase::loadLevel: return QStringLiteral("Download");
    case ActionCase::skip: return QStringLiteral("Skip");
    case ActionCase::back: return QStringLiteral("Back");
    case ActionCase::report: return QStringLiteral("Report a problem");
    }
    return QString();
}

QString actionIdentifier(const AppErrorAction &action)
{
    return QStringLiteral("error.action.") + action.logText();
}

std::optional<AppErrorAction> actionFromText(const QString &text)
{
    static const QString levelPrefix = QStringLiteral("loadLevel:");
    // "loadLevel:B1" yields the level "B1", which is not checked against known levels. A bare
    // "loadLevel:" fails the size test, matches nothing in the loop and ends as no action.
    if (text.startsWith(levelPrefix) && text.size() > levelPrefix.size())
        return AppErrorAction::loadLevel(text.mid(levelPrefix.size()));
    // loadLevel is absent from this list because it cannot be made without a level; the prefix
    // branch above handles it.
    for (const AppErrorAction &action :
         {AppErrorAction::retry(), AppErrorAction::openSystemSettings(), AppErrorAction::downloadPackage(),
          AppErrorAction::skip(), AppErrorAction::back(), AppErrorAction::report()}) {
        if (action.logText() == text)
            return action;
    }
    return std::nullopt;
}

QVariantMap ErrorCardButton::toVariant() const
{
    return {
        {QStringLiteral("action"), action.logText()},
        {QStringLiteral("level"), action.level()},
        {QStringLiteral("label"), label},
        {QStringLiteral("identifier"), identifier},
        {QStringLiteral("primary"), primary},
        {QStringLiteral("report"), action.which() == ActionCase::report},
        {QStringLiteral("systemImage"), systemImage},
    };
}

// These names must match the keys toVariant() writes, since rows and roles reach the same list
// model separately.
QList<QByteArray> ErrorCardButton::viewRoles()
{
    return {"action", "level", "label", "identifier", "primary", "report", "systemImage"};
}

// Watching starts here, so a card that is never given a centre still follows the shared one.
ErrorCardModel::ErrorCardModel(QObject *parent)
    : QObject(parent), m_buttonModel(ErrorCardButton::viewRoles(), "identifier", this)
{
    watchCenter();
}

ErrorCardModel::~ErrorCardModel() = default;

// --- Inputs

void ErrorCardModel::setError(const AppError &error)
{
    // Setting an equal error again does nothing, so the buttons stay and the report keeps its
    // earlier header.
    if (m_error == error)
        return;
    m_error = error;
    rebuild();
}

void ErrorCardModel::clearError()
{
    if (!m_error)
        return;
    m_error.reset();
    rebuild();
}

QVariant ErrorCardModel::errorVariant() const
{
    return m_error ? QVariant::fromValue(*m_error) : QVariant();
}

void ErrorCardModel::setErrorVariant(const QVariant &error)
{
    // The type must be exactly AppError; an undefined value from QML or any other type clears the
    // card.
    if (error.metaType() == QMetaType::fromType<AppError>())
        setError(error.value<AppError>());
    else
        clearError();
}

void ErrorCardModel::setCompact(bool compact)
{
    if (m_compact == compact)
        return;
    m_compact = compact;
    rebuild();
}

void ErrorCardModel::setExtra(const QList<AppErrorAction> &extra)
{
    if (m_extra == extra)
        return;
    m_extra = extra;
    rebuild();
}

QStringList ErrorCardModel::extraTexts() const
{
    // Writes the form actionFromText() reads, so the level survives a round trip: level B1 becomes
    // "loadLevel:B1" and not the bare log text.
    QStringList texts;
    for (const AppErrorAction &action : m_extra)
        texts.append(action.which() == ActionCase::loadLevel ? QStringLiteral("loadLevel:") + action.level()
                                                              : action.logText());
    return texts;
}

void ErrorCardModel::setExtraTexts(const QStringList &texts)
{
    QList<AppErrorAction> extra;
    for (const QString &text : texts) {
        if (const auto action = actionFromText(text))
            extra.append(*action);
        else
            qWarning("ErrorCard: unknown action \"%s\" left out", qUtf8Printable(text));
    }
    setExtra(extra);
}

void ErrorCardModel::setRetry(std::function<void()> retry)
{
    // Functions cannot be compared, so unlike the flag setters this one rebuilds and signals on
    // each call, even with the same function.
    m_retry = std::move(retry);
    rebuild();
}

void ErrorCardModel::setOnAction(std::function<void(const AppErrorAction &)> onAction)
{
    m_onAction = std::move(onAction);
    rebuild();
}

void ErrorCardModel::setOnDismiss(std::function<void()> onDismiss)
{
    m_onDismiss = std::move(onDismiss);
    rebuild();
}

void ErrorCardModel::setOwnRetryFlag(bool on)
{
    if (m_ownRetryFlag == on)
        return;
    m_ownRetryFlag = on;
    rebuild();
}

void ErrorCardModel::setHandlesActionsFlag(bool on)
{
    if (m_handlesActionsFlag == on)
        return;
    m_handlesActionsFlag = on;
    rebuild();
}

void ErrorCardModel::setDismissibleFlag(bool on)
{
    if (m_dismissibleFlag == on)
        return;
    m_dismissibleFlag = on;
    rebuild();
}

void ErrorCardModel::setCenter(ErrorCenter *center)
{
    if (m_center == center)
        return;
    // The new centre must be stored before watchCenter() runs, because that finds its target
    // through center().
    m_center = center;
    watchCenter();
    rebuild();
}

ErrorCenter &ErrorCardModel::center() const
{
    return m_center ? *m_center : ErrorCenter::shared();
}

QObject *ErrorCardModel::centerObject() const
{
    return m_center.data();
}

void ErrorCardModel::setCenterObject(QObject *center)
{
    auto *typed = qobject_cast<ErrorCenter *>(center);
    if (center && !typed)
        qWarning("ErrorCard: center is not an error centre; the shared one is used");
    setCenter(typed);
}

void ErrorCardModel::setServices(ErrorCardServices services)
{
    m_services = std::move(services);
    rebuild();
}

ErrorCardServices ErrorCardModel::services() const
{
    // Services given to the card win, then those of the centre's container, then the desktop's.
    // They are looked up on each call, so a container attached later is used without setting
    // anything here.
    if (m_services)
        return *m_services;
    const std::shared_ptr<AppServicesView> container = center().attached();
    return container ? container->cardServices() : ErrorCardServices::desktop();
}

// The card follows its centre: an open error retried or cleared elsewhere changes what a
// rebuilt card offers, and the report's header is made again.
void ErrorCardModel::watchCenter()
{
    // Both old connections go first; otherwise a centre no longer in use would keep rebuilding the
    // card, and watching one again would rebuild it twice per change.
    QObject::disconnect(m_centerConnection);
    QObject::disconnect(m_centerGoneConnection);
    ErrorCenter *watched = &center();
    m_centerConnection = connect(watched, &ErrorCenter::openChanged, this, [this] { rebuild(false); });
    // A given centre that goes away leaves the shared one in its place.
    if (m_center) {
        // By the time destroyed is emitted m_center is already null, so center() inside the slot
        // returns the shared centre and the watch moves there.
        m_centerGoneConnection = connect(watched, &QObject::destroyed, this, [this] {
            watchCenter();
            rebuild();
        });
    }
}

// --- Outputs

QString ErrorCardModel::identifier() const
{
    return m_error ? QStringLiteral("error.") + rawValue(m_error->area) : QString();
}

QString ErrorCardModel::systemImage() const
{
    return m_error ? errorCardSymbol(m_error->kind) : QString();
}

QString ErrorCardModel::title() const
{
    return m_error ? m_error->title() : QString();
}

QString ErrorCardModel::hint() const
{
    return m_error ? m_error->hint() : QString();
}

bool ErrorCardModel::showsClose() const
{
    return m_error && (m_onDismiss || m_dismissibleFlag);
}

bool ErrorCardModel::isAvailable(const AppErrorAction &action, const ErrorCardServices &services) const
{
    switch (action.which()) {
    // Reads m_error without a check, so the caller must make sure there is an error;
    // availableActions() returns early when there is none.
    case ActionCase::retry: return hasOwnRetry() || center().hasRetry(m_error->area);
    case ActionCase::openSystemSettings: return services.settingsUrl.has_value();
    case ActionCase::downloadPackage:
    case ActionCase::loadLevel: return hasOnAction() || services.models != nullptr;
    case ActionCase::skip:
    case ActionCase::back: return hasOnAction();
    case ActionCase::report: return !m_compact;
    }
    return false;
}

QList<AppErrorAction> ErrorCardModel::availableActions() const
{
    QList<AppErrorAction> actions;
    if (!m_error)
        return actions;
    const ErrorCardServices services = this->services();
    for (const AppErrorAction &action : m_error->kind.actions() + m_extra) {
        // The same action twice would be two buttons with one identifier.
        if (!actions.contains(action) && isAvailable(action, services))
            actions.append(action);
    }
    return actions;
}

void ErrorCardModel::rebuild(bool announce)
{
    // Takes the old buttons out for the comparison at the end and leaves the list empty, which is
    // also the result when there is no error.
    const QList<ErrorCardButton> before = std::exchange(m_buttons, {});
    bool showsReport = false;
    if (m_error) {
        const QList<AppErrorAction> actions = availableActions();
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const AppErrorAction &action = actions[i];
            const bool isReport = action.which() == ActionCase::report;
            showsReport = showsReport || isReport;
            // The first button is primary unless it is the report: retry, report makes retry
            // primary, while a lone report leaves the card without a primary button.
            m_buttons.append(ErrorCardButton{
                action, actionLabel(action, *m_error), actionIdentifier(action), i == 0 && !isReport,
                isReport ? QStringLiteral("exclamationmark.bubble") : QString()});
        }
    }
    // Made each time the card is built, so its header tells the moment the card was last shown.
    // It reads the settings store of the centre's container; without one there is none.
    const std::shared_ptr<AppServicesView> container = center().attached();
    if (showsReport && container)
        m_report.emplace(m_error, &center(), container->settings());
    else
        m_report.reset();
    m_buttonModel.setRows(variantRows(m_buttons));
    // When the centre triggered the rebuild and the buttons came out equal, rows and report are
    // still renewed but no signal is sent.
    if (announce || m_buttons != before)
        emit changed();
}

// --- Taps

void ErrorCardModel::callOnAction(const AppErrorAction &action)
{
    // The function and the signal are not alternatives: with both set, the function runs first and
    // the signal follows.
    if (m_onAction)
        m_onAction(action);
    if (m_handlesActionsFlag)
        emit actionRequested(action.logText(), action.level());
}

void ErrorCardModel::perform(const AppErrorAction &action)
{
    if (!m_error)
        return;
    // Copies: the calls below may clear the error and so rebuild or even destroy the card.
    const AppError error = *m_error;
    const ErrorCardServices services = this->services();
    ErrorCenter &center = this->center();
    Log::info(logArea(error.area), QStringLiteral("card ") + error.kind.caseText() + QStringLiteral(": ")
                                       + action.logText());

    switch (action.which()) {
    case ActionCase::retry:
        // Here just one route is taken, in the order function, signal, centre, so a screen with
        // its own retry keeps the centre's from running as well.
        if (m_retry)
            m_retry();
        else if (m_ownRetryFlag)
            emit retryRequested();
        else
            center.retry(error.area);
        return;
    case ActionCase::openSystemSettings:
        if (services.settingsUrl && services.urlOpener)
            services.urlOpener->open(*services.settingsUrl);
        return;
    case ActionCase::downloadPackage:
        // A screen that handles actions takes over completely: neither the download nor the
        // clearing of the error below happens, and the screen must do both itself.
        if (hasOnAction()) {
            callOnAction(action);
            return;
        }
        // Readiness comes before the plain store. The request is queued on the application object
        // instead of the card, so it still runs if the card is destroyed in the meantime.
        if (services.readiness) {
            // A task of its own: the request may report a new error, which the clear below must
            // not remove.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [readiness = services.readiness] { readiness->requestPackage(false); },
                Qt::QueuedConnection);
        } else if (services.models) {
            // Cellular data is not allowed for this download, and no preference about recompiling
            // is passed on.
            services.models->startDownload(false, std::nullopt);
        }
        center.clear(error.area);
        return;
    case ActionCase::loadLevel:
        if (hasOnAction()) {
            callOnAction(action);
            return;
        }
        if (services.models && services.levels)
            services.levels->ensureLevel(action.level());
        center.clear(error.area);
        return;
    case ActionCase::skip:
    case ActionCase::back:
    case ActionCase::report:
        // Skip and back leave the error open in the centre; removing it is up to the screen's
        // handler.
        if (hasOnAction())
            callOnAction(action);
        return;
    }
}

void ErrorCardModel::trigger(int index)
{
    // An index from a view may be out of date after a rebuild, so one outside the current list is
    // ignored.
    if (index < 0 || index >= m_buttons.size())
        return;
    // A copy is needed, because performing the action can rebuild the card and replace m_buttons
    // while the action is still in use.
    const AppErrorAction action = m_buttons[index].action;
    if (action.which() == ActionCase::report)
        shareReport();
    else
        perform(action);
}

bool ErrorCardModel::shareReport()
{
    if (!m_error)
        return false;
    const std::shared_ptr<AppServicesView> container = center().attached();
    // A report made by the last rebuild is enough by itself. Without one, as on a compact card, a
    // new report is made below, and that needs the container's settings.
    if (!m_report && !container)
        return false;
    const ProblemReport report = m_report ? *m_report : ProblemReport(m_error, &center(), container->settings());
    const ErrorCardServices services = this->services();
    try {
        // Without an opener the report is still written, but no folder is opened.
        if (services.urlOpener)
            report.share(*services.urlOpener);
        else
            report.file();
        return true;
    } catch (const ProblemReportError &e) {
        qWarning("The problem report could not be written: %s", e.what());
        return false;
    }
}

void ErrorCardModel::dismiss()
{
    // The error itself stays set here; the card goes away when the owner reacts to the function or
    // the signal.
    if (!showsClose())
        return;
    if (m_onDismiss)
        m_onDismiss();
    if (m_dismissibleFlag)
        emit dismissRequested();
}

} // namespace quendal
