/*
 * Turns thrown errors into the kinds shown to the learner, in two steps. formOf() reduces an
 * exception to a domain, a code and a description, using its dynamic type; kindFor() then compares
 * domain and code with the rule table and falls back to the area's default. errorFor() joins the
 * chosen kind with the form's text as debug detail. DomainError lets callers throw an error that
 * already carries its form.
 */
#include "app/foundation/errors/ErrorMapping.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <QAbstractSocket>
#include <QNetworkReply>

namespace quendal {
namespace {

using Kind = AppErrorKind;

// One rule: a domain, the codes it covers (none listed = every code) and the kind it gives.
struct Rule {
    const char *domain;
    std::initializer_list<qint64> codes;
    Kind (*kind)();
};

Kind offlineKind() { return Kind::offline(); }
Kind interruptedKind() { return Kind::downloadInterrupted(); }
Kind unreachableKind() { return Kind::serverUnreachable(); }
// The form carries no byte count, so the kind is made with 0.
Kind diskFullKind() { return Kind::diskFull(0); }

// First match wins; anything no rule covers gets the area's default kind.
const Rule kRules[] = {
    // No usable network at all, or the system does not let us use it.
    {ErrorDomain::network,
     {QNetworkReply::TemporaryNetworkFailureError, QNetworkReply::NetworkSessionFailedError,
      QNetworkReply::BackgroundRequestNotAllowedError},
     offlineKind},
    {ErrorDomain::socket, {QAbstractSocket::NetworkError}, offlineKind},
    // The connection broke off or stalled: a new attempt continues where it stopped. A transfer
    // timeout ends a reply as cancelled.
    {ErrorDomain::network,
     {QNetworkReply::RemoteHostClosedError, QNetworkReply::TimeoutError, QNetworkReply::OperationCanceledError},
     interruptedKind},
    {ErrorDomain::socket, {QAbstractSocket::RemoteHostClosedError, QAbstractSocket::SocketTimeoutError},
     interruptedKind},
    {ErrorDomain::network, {}, unreachableKind},
    {ErrorDomain::socket, {}, unreachableKind},
    {ErrorDomain::posix, {ENOSPC, EDQUOT}, diskFullKind},
};

QString errnoText(int value)
{
    // strerror() may reuse its buffer on the next call, so the text is copied into a QString at
    // once.
    return QString::fromLocal8Bit(std::strerror(value));
}

} // namespace

QString ErrorForm::describe() const
{
    return domain + QLatin1Char(' ') + QString::number(code) + QLatin1Char(' ') + description;
}

// The base class is initialised before m_form, so the message is built while domain and
// description are still intact; only then are they moved.
DomainError::DomainError(QString domain, qint64 code, QString description)
    : std::runtime_error((domain + QLatin1Char(' ') + QString::number(code) + QLatin1Char(' ') + description)
                             .toStdString()),
      m_form{std::move(domain), code, std::move(description)}
{
}

DomainError DomainError::posix(int errnoValue, const QString &description)
{
    return DomainError(QString::fromLatin1(ErrorDomain::posix), errnoValue,
                       description.isEmpty() ? errnoText(errnoValue) : description);
}

DomainError DomainError::network(int networkError, const QString &description)
{
    return DomainError(QString::fromLatin1(ErrorDomain::network), networkError, description);
}

DomainError DomainError::socket(int socketError, const QString &description)
{
    return DomainError(QString::fromLatin1(ErrorDomain::socket), socketError, description);
}

namespace ErrorMapping {

ErrorForm formOf(const std::exception &thrown)
{
    // Tested first because DomainError is itself a std::exception: the general case at the end
    // would lose its domain and code.
    if (const auto *domainError = dynamic_cast<const DomainError *>(&thrown))
        return domainError->form();
    if (const auto *systemError = dynamic_cast<const std::system_error *>(&thrown)) {
        const std::error_category &category = systemError->code().category();
        // Categories compare by identity. Both of these count as errno, so a std::system_error
        // with ENOSPC reaches the disk-full rule; another category keeps its own name as the
        // domain.
        if (category == std::generic_category() || category == std::system_category())
            return {QString::fromLatin1(ErrorDomain::posix), systemError->code().value(),
                    QString::fromLocal8Bit(systemError->what())};
        return {QString::fromLatin1(category.name()), systemError->code().value(),
                QString::fromLocal8Bit(systemError->what())};
    }
    return {QString::fromLatin1(ErrorDomain::exception), 0, QString::fromUtf8(thrown.what())};
}

ErrorForm formOf(std::exception_ptr thrown)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so it is answered before the try
    // block, which is the way to get at the exception's type.
    if (!thrown)
        return {QString::fromLatin1(ErrorDomain::unknown), 0, QStringLiteral("no error")};
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception &e) {
        return formOf(e);
    } catch (...) {
        return {QString::fromLatin1(ErrorDomain::unknown), 0, QStringLiteral("unknown error")};
    }
}

AppErrorKind kindFor(const ErrorForm &form, ErrorArea area)
{
    // The order of the table matters: a rule without codes takes its whole domain, so it must
    // follow that domain's specific rules. For example, a socket's RemoteHostClosedError stops at
    // the interrupted rule, while ConnectionRefusedError passes both socket rules with codes and
    // ends as server unreachable. An errno of EACCES matches nothing and gets the area's default.
    for (const Rule &rule : kRules) {
        if (form.domain != QLatin1String(rule.domain))
            continue;
        if (rule.codes.size() == 0)
            return rule.kind();
        for (const qint64 code : rule.codes)
            if (code == form.code)
                return rule.kind();
    }
    return AppErrorKind::areaDefault(area);
}

AppError errorFor(const ErrorForm &form, ErrorArea area)
{
    return AppError(area, kindFor(form, area), form.describe(), false);
}

} // namespace ErrorMapping
} // namespace quendal
