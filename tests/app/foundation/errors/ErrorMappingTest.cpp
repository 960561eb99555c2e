/*
 * Checks how raw failures become the app's error kinds. formOf turns a thrown exception into a
 * form of domain, code and description, kindFor picks a kind from that form and the area where the
 * failure happened, and AppError::from covers the whole way to an error with its debug text. The
 * tests take these stages one by one with tables and then run the whole path. When no rule fits a
 * form, the area's default kind is the answer.
 */
#include <cerrno>
#include <filesystem>
#include <future>
#include <system_error>

#include <QAbstractSocket>
#include <QNetworkReply>
#include <gtest/gtest.h>

#include "app/foundation/errors/ErrorMapping.h"
#include "core/json/StrictJson.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using Kind = AppErrorKind;
using quendal::testing::TempAppEnvironment;

namespace {

// These helpers fix the domain and a dummy description, so a table row varies in the code and not
// in the text.
ErrorForm network(QNetworkReply::NetworkError code) { return {ErrorDomain::network, code, "reply"}; }
ErrorForm socket(QAbstractSocket::SocketError code) { return {ErrorDomain::socket, code, "socket"}; }
ErrorForm posix(int code) { return {ErrorDomain::posix, code, "posix"}; }
// Code 0 in the exception domain fits no rule, which forces kindFor to fall back on the area.
ErrorForm other() { return {ErrorDomain::exception, 0, "boom"}; }

} // namespace

TEST(ErrorMapping, TableOfRules)
{
    struct Case {
        ErrorForm form;
        ErrorArea area;
        Kind kind;
    };
    // A matching rule wins over the area. ENOSPC gives diskFull in storage and in check alike,
    // although their defaults are saveFailed and checkFailed. Where a row expects the same kind as
    // its area's default, such as EACCES in storage, the two ways lead to one result.
    const std::vector<Case> cases = {
        {network(QNetworkReply::TemporaryNetworkFailureError), ErrorArea::package, Kind::offline()},
        {network(QNetworkReply::NetworkSessionFailedError), ErrorArea::race, Kind::offline()},
        {network(QNetworkReply::BackgroundRequestNotAllowedError), ErrorArea::package, Kind::offline()},
        {socket(QAbstractSocket::NetworkError), ErrorArea::race, Kind::offline()},
        {network(QNetworkReply::TimeoutError), ErrorArea::package, Kind::downloadInterrupted()},
        {network(QNetworkReply::RemoteHostClosedError), ErrorArea::package, Kind::downloadInterrupted()},
        {network(QNetworkReply::OperationCanceledError), ErrorArea::package, Kind::downloadInterrupted()},
        {socket(QAbstractSocket::SocketTimeoutError), ErrorArea::race, Kind::downloadInterrupted()},
        {network(QNetworkReply::HostNotFoundError), ErrorArea::race, Kind::serverUnreachable()},
        {network(QNetworkReply::InternalServerError), ErrorArea::package, Kind::serverUnreachable()},
        {network(QNetworkReply::ContentNotFoundError), ErrorArea::storage, Kind::serverUnreachable()},
        {socket(QAbstractSocket::ConnectionRefusedError), ErrorArea::race, Kind::serverUnreachable()},
        {posix(ENOSPC), ErrorArea::storage, Kind::diskFull(0)},
        {posix(EDQUOT), ErrorArea::package, Kind::diskFull(0)},
        {posix(ENOSPC), ErrorArea::check, Kind::diskFull(0)},
        {posix(EACCES), ErrorArea::storage, Kind::saveFailed("")},
        // A code of one domain does not match another domain's rule.
        {{ErrorDomain::exception, ENOSPC, "x"}, ErrorArea::package, Kind::preparingFailed()},
        {{"QNetworkReplyX", 7, "x"}, ErrorArea::race, Kind::serverUnreachable()},
    };
    // All rows share one expectation, so the message names the form and the area to show which row
    // failed.
    for (const Case &c : cases)
        EXPECT_EQ(ErrorMapping::kindFor(c.form, c.area), c.kind)
            << c.form.describe().toStdString() << " in " << rawValue(c.area).toStdString();
}

TEST(ErrorMapping, UnknownFailuresGetTheirAreasDefault)
{
    const std::vector<std::pair<ErrorArea, Kind>> defaults = {
        {ErrorArea::package, Kind::preparingFailed()},
        {ErrorArea::video, Kind::preparingFailed()},
        {ErrorArea::speech, Kind::speechAssetsFailed()},
        {ErrorArea::microphone, Kind::micUnavailable()},
        {ErrorArea::check, Kind::checkFailed()},
        // Playing a voice or reading content is no pronunciation check.
        {ErrorArea::voice, Kind::voiceFailed()},
        {ErrorArea::race, Kind::serverUnreachable()},
        {ErrorArea::content, Kind::contentMissing("")},
        {ErrorArea::storage, Kind::saveFailed("")},
        {ErrorArea::translate, Kind::translateFailed()},
    };
    // An area added to allErrorAreas fails here until its default is listed above. Only the counts
    // are compared, so list each area once.
    ASSERT_EQ(defaults.size(), allErrorAreas.size());
    for (const auto &[area, kind] : defaults) {
        EXPECT_EQ(ErrorMapping::kindFor(other(), area), kind) << rawValue(area).toStdString();
        // The fallback inside kindFor and the direct lookup must agree, or an error would depend
        // on which way its kind was found.
        EXPECT_EQ(Kind::areaDefault(area), kind);
    }
    EXPECT_EQ(ErrorMapping::kindFor(other(), ErrorArea::storage).title(), "Saving is not possible");
    // A learner who plays a voice or opens content was not asked to speak, so the title of a
    // failed check and the hint to say the word must not appear for these areas.
    for (const ErrorArea area : {ErrorArea::voice, ErrorArea::content}) {
        const Kind kind = Kind::areaDefault(area);
        EXPECT_NE(kind.title(), Kind::checkFailed().title());
        EXPECT_FALSE(kind.hint().contains("Say the word")) << kind.caseText().toStdString();
    }
}

TEST(ErrorMapping, ThrownErrorsInTheirDomainForm)
{
    struct Case {
        // An exception_ptr can hold a thrown value of any type, which lets one table mix domain
        // errors, standard exceptions and a plain int.
        std::exception_ptr thrown;
        QString domain;
        qint64 code;
    };
    // Generic and system category codes both end up in the errno domain, while the future category
    // keeps its own name. A DecodeError has no numeric code and becomes "exception" 0, and a
    // thrown int becomes "unknown" 0. The literals 3 and 28 are HostNotFoundError in Qt and ENOSPC
    // on Linux, so these rows also pin the numbers.
    const std::vector<Case> cases = {
        {std::make_exception_ptr(DomainError::network(QNetworkReply::HostNotFoundError, "Host x not found")),
         "QNetworkReply", 3},
        {std::make_exception_ptr(DomainError::posix(ENOSPC)), "errno", 28},
        {std::make_exception_ptr(std::system_error(ENOSPC, std::generic_category(), "write")), "errno", 28},
        {std::make_exception_ptr(std::filesystem::filesystem_error(
             "copy", "/a", std::error_code(EDQUOT, std::system_category()))),
         "errno", EDQUOT},
        {std::make_exception_ptr(std::system_error(std::make_error_code(std::future_errc::no_state))), "future",
         int(std::future_errc::no_state)},
        {std::make_exception_ptr(json::DecodeError("lemma", "missing", "words.json")), "exception", 0},
        {std::make_exception_ptr(42), "unknown", 0},
    };
    for (const Case &c : cases) {
        const ErrorForm form = ErrorMapping::formOf(c.thrown);
        EXPECT_EQ(form.domain, c.domain);
        EXPECT_EQ(form.code, c.code) << form.describe().toStdString();
    }
    // The constructor takes field, reason, file, but the description puts the file first: "x",
    // "bad", "words.json" becomes "words.json: x: bad".
    EXPECT_EQ(ErrorMapping::formOf(std::make_exception_ptr(json::DecodeError("x", "bad", "words.json"))).description,
              "words.json: x: bad");
    EXPECT_EQ(DomainError::posix(ENOSPC).form().describe(), "errno 28 No space left on device");
}

TEST(ErrorMapping, MadeErrorCarriesAreaKindAndDescription)
{
    TempAppEnvironment env;
    const std::exception_ptr timedOut =
        std::make_exception_ptr(DomainError::network(QNetworkReply::TimeoutError, "Socket operation timed out"));
    const AppError error = AppError::from(timedOut, ErrorArea::package);
    EXPECT_EQ(error.area, ErrorArea::package);
    EXPECT_EQ(error.kind, Kind::downloadInterrupted());
    // The debug text is the form's domain, code and description joined by spaces; TimeoutError has
    // the value 4.
    EXPECT_EQ(error.debug, QString("QNetworkReply 4 Socket operation timed out"));
    EXPECT_FALSE(error.quiet);
    // Exact equality works because the date comes from the environment's virtual clock, which
    // nothing moves in this test.
    EXPECT_EQ(error.date, env.time().now());

    // Two errors from the same thrown error differ by id.
    EXPECT_NE(AppError::from(timedOut, ErrorArea::package), error);

    // AppError::from also takes a caught exception by reference. The object behind the base
    // reference is still a filesystem_error with its code, so ENOSPC must give diskFull and not
    // the storage default saveFailed.
    try {
        throw std::filesystem::filesystem_error("write", std::error_code(ENOSPC, std::generic_category()));
    } catch (const std::exception &e) {
        const AppError full = AppError::from(e, ErrorArea::storage);
        EXPECT_EQ(full.kind, Kind::diskFull(0));
        // Only the start is compared, since the standard library decides how the rest of a
        // filesystem_error's message is worded.
        EXPECT_TRUE(full.debug->startsWith("errno 28 ")) << full.debug->toStdString();
    }

    // A runtime_error brings a message but no code, so the area decides the kind and the message
    // survives in the debug text.
    const AppError unknown = AppError::from(std::make_exception_ptr(std::runtime_error("odd")), ErrorArea::voice);
    EXPECT_EQ(unknown.kind, Kind::voiceFailed());
    EXPECT_EQ(unknown.debug, QString("exception 0 odd"));
}
