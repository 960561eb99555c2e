#pragma once
// The one mapping from thrown errors to error kinds. Every thrown error is first seen in its
// domain form (domain, integer code, description); one table of rules then picks the kind.
#include <exception>
#include <stdexcept>

#include <QString>

#include "app/foundation/errors/AppError.h"

namespace quendal {

namespace ErrorDomain {
// errno values (std::system_error of the generic or system category lands here).
inline constexpr char posix[] = "errno";
// QNetworkReply::NetworkError codes.
inline constexpr char network[] = "QNetworkReply";
// QAbstractSocket::SocketError codes (web sockets).
inline constexpr char socket[] = "QAbstractSocket";
// Any other std::exception (code 0).
inline constexpr char exception[] = "exception";
// Something thrown that is no std::exception (code 0).
inline constexpr char unknown[] = "unknown";
} // namespace ErrorDomain

// A thrown error in its domain form.
struct ErrorForm {
    QString domain;
    qint64 code = 0;
    QString description;

    // "<domain> <code> <description>", the debug text of a mapped error ("errno 28 No space left on device").
    QString describe() const;
};

// Our own exception for failures that carry a domain and code, e.g. a network reply's error
// or an errno from a file call.
class DomainError : public std::runtime_error {
public:
    DomainError(QString domain, qint64 code, QString description);

    // errno with the system's text for it unless a description is given.
    static DomainError posix(int errnoValue, const QString &description = {});
    // A QNetworkReply::NetworkError (given as its integer) with the reply's error text.
    static DomainError network(int networkError, const QString &description);
    // A QAbstractSocket::SocketError (given as its integer) with the socket's error text.
    static DomainError socket(int socketError, const QString &description);

    const ErrorForm &form() const { return m_form; }

private:
    ErrorForm m_form;
};

namespace ErrorMapping {

// The domain form of anything thrown: DomainError as it is; std::system_error of the generic or
// system category as errno; any other std::exception as ("exception", 0, what()).
ErrorForm formOf(std::exception_ptr thrown);
ErrorForm formOf(const std::exception &thrown);

// The kind by the first rule of the table that matches (offline, interrupted, server not
// reachable for network domains; disk full for ENOSPC/EDQUOT), else the area's default kind.
AppErrorKind kindFor(const ErrorForm &form, ErrorArea area);

// An error of the area for that form: the chosen kind, debug form.describe(), not quiet.
AppError errorFor(const ErrorForm &form, ErrorArea area);

} // namespace ErrorMapping
} // namespace quendal
