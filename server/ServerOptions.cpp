/*
 * Turns the command line into one checked set of options, or throws with a message for the user.
 * The same option table feeds both parsing and the help text, so the two stay in step. Parsing
 * settles help and stray arguments first, then starts from the struct's defaults and replaces them
 * with what was given. Only the form of the values is checked: no file is opened and no host is
 * contacted here.
 */
#include "server/ServerOptions.h"

#include <optional>
#include <tuple>
#include <utility>

#include <QCommandLineParser>

namespace quendal::server {

namespace {

// Hands back the parser it was given, so that usage() can chain on it; the caller keeps it alive.
QCommandLineParser &describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("The Quendal race server: ws://HOST:PORT/rennen/ws"));
    parser.addOptions({
        {QStringLiteral("listen"), QStringLiteral("Address and port to serve, e.g. 0.0.0.0:8787."), QStringLiteral("host:port")},
        {QStringLiteral("cert"), QStringLiteral("PEM certificate (chain) for wss://."), QStringLiteral("file")},
        {QStringLiteral("key"), QStringLiteral("PEM private key for wss://."), QStringLiteral("file")},
        {QStringLiteral("db"), QStringLiteral("SQLite file of the race points."), QStringLiteral("file")},
        {QStringLiteral("redis"), QStringLiteral("Share rooms, matchmaking and points with other instances in the Redis at host:port."),
         QStringLiteral("host:port")},
        {QStringLiteral("idle"), QStringLiteral("Seconds before a silent connection is closed."), QStringLiteral("seconds")},
        {QStringLiteral("countdown"), QStringLiteral("Seconds matchmaking counts down."), QStringLiteral("seconds")},
        {QStringLiteral("per-address"),
         QStringLiteral("Open connections one address may hold (0: no cap; behind a proxy, cap there). Default 50."),
         QStringLiteral("n")},
        {QStringLiteral("origin"),
         QStringLiteral("A browser origin let in, e.g. https://example.org (repeatable; without any, every origin is)."),
         QStringLiteral("origin")},
    });
    parser.addHelpOption();
    return parser;
}

// The fallback is returned unchecked; a given value must be a whole number from 1 to 86400 (a
// day), so "0", "1.5" and "90000" all throw.
int seconds(const QCommandLineParser &parser, const QString &name, int fallback)
{
    if (!parser.isSet(name))
        return fallback;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < 1 || value > 24 * 3600)
        throw OptionsError(QStringLiteral("--%1 needs a number of seconds").arg(name).toStdString());
    return value;
}

// host:port (an IPv6 host in brackets); nothing when it does not read.
std::optional<std::pair<QHostAddress, quint16>> hostAndPort(const QString &text)
{
    // The last colon splits host from port, since an IPv6 host has colons of its own: "[::1]:8787"
    // gives "[::1]" and 8787, and the brackets come off below.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    // Without a colon, or with nothing before it as in ":8787", this is false and the text is
    // refused at the end.
    bool ok = colon > 0;
    const uint port = ok ? text.mid(colon + 1).toUInt(&ok) : 0;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    // QHostAddress reads only numeric addresses and looks no names up, so this one name is
    // translated by hand and other host names are refused.
    if (host == QLatin1String("localhost"))
        host = QStringLiteral("127.0.0.1");
    const QHostAddress address(host);
    // The port was read as a wider number, so 70000 is caught here and not wrapped by the cast to
    // 16 bits.
    if (!ok || port > 65535 || address.isNull())
        return std::nullopt;
    return std::pair{address, quint16(port)};
}

} // namespace

ServerOptions ServerOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    describe(parser);
    // parse() only reports a problem, where process() would print it and end the program; here the
    // caller decides what to do with the exception.
    if (!parser.parse(arguments))
        throw OptionsError(parser.errorText().toStdString());
    // Help leaves by the same exception as an error, with the usage text as its message. It is
    // tested before the values, so a bad --listen beside it does not hide the help.
    if (parser.isSet(QStringLiteral("help")))
        throw OptionsError(usage().toStdString());
    if (!parser.positionalArguments().isEmpty())
        throw OptionsError("unexpected argument " + parser.positionalArguments().first().toStdString());

    ServerOptions options;
    if (parser.isSet(QStringLiteral("listen"))) {
        const QString listen = parser.value(QStringLiteral("listen"));
        const auto where = hostAndPort(listen);
        if (!where)
            throw OptionsError(QStringLiteral("--listen needs host:port, got \"%1\"").arg(listen).toStdString());
        std::tie(options.address, options.port) = *where;
    }
    if (parser.isSet(QStringLiteral("redis"))) {
        const QString redis = parser.value(QStringLiteral("redis"));
        const auto where = hostAndPort(redis);
        // Port 0 is refused here, though --listen takes it, because a redisPort of 0 means that no
        // Redis is used.
        if (!where || where->second == 0)
            throw OptionsError(QStringLiteral("--redis needs host:port, got \"%1\"").arg(redis).toStdString());
        options.redisHost = where->first.toString();
        options.redisPort = where->second;
    }
    options.certPath = parser.value(QStringLiteral("cert"));
    options.keyPath = parser.value(QStringLiteral("key"));
    // An option that was not given reads as empty, so this throws when just one of the two is
    // there and passes both or neither.
    if (options.certPath.isEmpty() != options.keyPath.isEmpty())
        throw OptionsError("--cert and --key go together");
    if (parser.isSet(QStringLiteral("db")))
        options.database = parser.value(QStringLiteral("db"));
    // Both timings are set on every run, so the 60 and 15 here win over the defaults in
    // ServerTiming; change them together.
    options.timing.idle = std::chrono::seconds(seconds(parser, QStringLiteral("idle"), 60));
    options.timing.queueCountdown = std::chrono::seconds(seconds(parser, QStringLiteral("countdown"), 15));
    if (parser.isSet(QStringLiteral("per-address"))) {
        bool ok = false;
        const int cap = parser.value(QStringLiteral("per-address")).toInt(&ok);
        if (!ok || cap < 0)
            throw OptionsError("--per-address needs a number of connections (0: no cap)");
        options.limits.connectionsPerAddress = cap;
    }
    // Collects every --origin given, where value() above takes only the last of a repeated option.
    options.origins = parser.values(QStringLiteral("origin"));
    return options;
}

QString ServerOptions::usage()
{
    QCommandLineParser parser;
    return describe(parser).helpText();
}

} // namespace quendal::server
