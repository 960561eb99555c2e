// Text rules of the log: quoting, redaction and time stamps.
#include "app/foundation/log/Diagnostics.h"

#include <cmath>
#include <vector>

#include <QDateTime>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace quendal::Diagnostics {
namespace {

// The marker is itself a guillemet quote, so a later pass over « » finds it and puts the same text
// back: hiding twice changes nothing.
const QString kHidden = QStringLiteral(u"«…»");
const QChar kOpenGuillemet = QChar(0x00AB);
const QChar kCloseGuillemet = QChar(0x00BB);

// Marks are compared as user-perceived characters: a mark with a combining accent is no mark.
std::vector<QStringView> graphemes(const QString &text)
{
    // The views point into `text`, so they hold only while that string lives and stays unchanged.
    std::vector<QStringView> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        result.push_back(QStringView(text).mid(start, end - start));
        start = end;
    }
    return result;
}

// Replaces each quote from `open` to the next `close` (both included) by «…». An unclosed
// quote is copied, or hidden to the end when `hideUnclosed`.
QString hideQuotes(const QString &line, QStringView open, QStringView close, bool hideUnclosed)
{
    // A quick test on code units. It may pass for a mark that carries an accent; the loop below
    // then finds no equal grapheme and copies the line as it was.
    if (!line.contains(open))
        return line;
    const auto chars = graphemes(line);
    QString out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] != open) {
            out += chars[i];
            continue;
        }
        // The search starts after the opening mark, since with ' or " the same character opens and
        // closes and would otherwise close itself.
        std::size_t j = i + 1;
        while (j < chars.size() && chars[j] != close)
            ++j;
        if (j == chars.size()) {
            // No closing mark anywhere after this one, so none after a later opening either.
            if (hideUnclosed) {
                out += kHidden;
            } else {
                for (; i < chars.size(); ++i)
                    out += chars[i];
            }
            break;
        }
        out += kHidden;
        // Leaves i on the closing mark, which the loop's ++i then steps over; where both marks are
        // the same it would otherwise open a new quote.
        i = j;
    }
    return out;
}

} // namespace

QString quote(const QString &learnerText)
{
    QString inner = learnerText;
    // hideQuotes() ends a quote at the first », so an inner one would leave the rest readable: a»b
    // becomes «a›b» instead.
    inner.replace(kOpenGuillemet, QChar(0x2039)).replace(kCloseGuillemet, QChar(0x203A));
    // Each break becomes one space, so "\r\n" gives two and the quoted text adds no line to the
    // log.
    for (const QChar lineBreak : {QChar(u'\n'), QChar(u'\r'), QChar(0x2028), QChar(0x2029)})
        inner.replace(lineBreak, QLatin1Char(' '));
    return kOpenGuillemet + inner + kCloseGuillemet;
}

QString redact(const QString &line)
{
    QString text = line;
    // The text after this phrase carries no quotation marks, so it is cut by position: "assess ok
    // in 40 ms: abc" becomes "assess ok in 40 ms: «…»". The colon is sought only after the phrase,
    // so a prefix such as "check: " does not count; with no colon the line goes on whole.
    const QString assess = QStringLiteral("assess ok in ");
    const qsizetype at = text.indexOf(assess);
    if (at >= 0) {
        const qsizetype colon = text.indexOf(QLatin1String(": "), at + assess.size());
        if (colon >= 0)
            text = text.left(colon + 2) + kHidden;
    }
    const QString open(kOpenGuillemet), close(kCloseGuillemet);
    // Each pass works on the result of the one before. Unclosed marks are kept because a lone
    // apostrophe is ordinary text: in `can't open "x"` the second pass changes nothing and the
    // third gives `can't open «…»`.
    text = hideQuotes(text, open, close, false);
    text = hideQuotes(text, u"'", u"'", false);
    text = hideQuotes(text, u"\"", u"\"", false);
    return text;
}

// Unlike redact(), this touches guillemets only and leaves ' and " alone. A quote cut off before
// its end is hidden too: "heard «ab" becomes "heard «…»".
QString privateForm(const QString &line)
{
    const QString open(kOpenGuillemet), close(kCloseGuillemet);
    return hideQuotes(line, open, close, true);
}

QString formatStamp(Instant t, const QTimeZone &zone)
{
    const qint64 ms = std::llround(t.unixMilliseconds());
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
    // The offset is the one in force at that instant, so summer time is respected; an invalid zone
    // is written as UTC.
    const int offset = zone.isValid() ? zone.offsetFromUtc(utc) : 0;
    // The stamp has no room for seconds of an offset, so they are dropped, and the clock time is
    // shifted by the same shortened offset to keep the instant right: 3208 s gives 53 minutes, a
    // shift of 3180 s and "+00:53".
    const int offsetMinutes = offset / 60;
    QString stamp = utc.toOffsetFromUtc(offsetMinutes * 60).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    if (offsetMinutes == 0)
        return stamp + QLatin1Char('Z');
    // The sign is written apart from the digits, so -210 minutes gives "-", then 3 and 30:
    // "-03:30".
    const int magnitude = std::abs(offsetMinutes);
    stamp += offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+');
    stamp += QStringLiteral("%1:%2").arg(magnitude / 60, 2, 10, QLatin1Char('0')).arg(magnitude % 60, 2, 10, QLatin1Char('0'));
    return stamp;
}

std::optional<Instant> parseStamp(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})\.(\d{3})(?:(Z)|([+-])(\d{2}):(\d{2}))$)"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const auto num = [&m](int group) { return m.capturedView(group).toInt(); };
    const QDate date(num(1), num(2), num(3));
    const QTime time(num(4), num(5), num(6), num(7));
    // The pattern checks only the number of digits; a day such as 2023-02-30 or an hour of 24 is
    // refused here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offset = 0;
    if (!m.hasCaptured(8)) {
        if (num(10) > 23 || num(11) > 59)
            return std::nullopt;
        // Offset in seconds: "+05:30" gives (5 * 60 + 30) * 60 = 19800. The sign is applied to the
        // sum, so it covers the minutes as well.
        offset = (num(10) * 60 + num(11)) * 60;
        if (m.capturedView(9) == QLatin1String("-"))
            offset = -offset;
    }
    const QDateTime dt(date, time, QTimeZone(offset));
    // An offset that passed the test above but lies outside the range QTimeZone supports ends here
    // as an invalid time.
    if (!dt.isValid())
        return std::nullopt;
    return Instant::fromUnixMilliseconds(static_cast<double>(dt.toMSecsSinceEpoch()));
}

} // namespace quendal::Diagnostics
