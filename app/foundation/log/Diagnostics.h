#pragma once
// The program's one log. Each line goes at once to the system log (Qt logging, category "app")
// and, time-stamped, to "diagnostics.log" in Application Support, written on the serial queue
// "quendal.diagnostics". Logging never fails for its caller and may be called from any thread.
// Most code logs through Log.h.
#include <memory>
#include <optional>

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include "app/foundation/time/Clock.h"
#include "core/time/Instant.h"

namespace quendal {
class AppSettings;
}

namespace quendal::Diagnostics {

// The area word of a line; the word written is the case name.
enum class Area { app, package, video, speech, mic, check, voice, race, net, content, store, road, ui };
// Written as "I", "W", "E".
enum class Level { info, warning, error };

QString areaName(Area area);
QString levelLetter(Level level);

// The file kept in Application Support, and its full path there (empty when there is none).
inline constexpr char kFileName[] = "diagnostics.log";
QString filePath();
// After an append leaves the file larger than kCutAbove bytes, only its last kKeepBytes stay;
// the entry that creates the file is written whole.
inline constexpr qint64 kCutAbove = 200000;
inline constexpr qint64 kKeepBytes = 100000;

// --- Writing

// Logs a ready-made line to the system log on the calling thread and queues it, stamped with
// `date`, for the file. Returns at once. Does not write the start line (see writeLine).
void write(const QString &line, Instant date);
// The launch's start line "I app: === start <header> ===", written once per process with the
// current time; later calls do nothing. Every call site makes sure of it before its own line.
void writeStartLine();
// The usual call: the start line if it is still due, then `line` with the current time.
void writeLine(const QString &line);
// "<level letter> <area>: <message>" through writeLine.
void log(Area area, Level level, const QString &message);

// --- Reading back

// The redacted lines of the file stamped at or after `since` (with the continuation lines of
// the entries kept), in file order, stamps included. Waits for every line queued before the
// call; must not be called on the log queue. No file, or a file that is not UTF-8: no lines.
QStringList lines(Instant since);

// --- Text

// Wraps text the learner typed or said in « ». Guillemets inside it become ‹ › and line breaks
// blanks, so the quote always closes where the learner's text ends and redaction hides all of it.
QString quote(const QString &learnerText);
// The problem report's form of a line: the rest after "assess ok in …: " and every quote
// (« », '…', "…") become «…»; an unclosed quote stays as it is.
QString redact(const QString &line);
// The form sent to the system log for a line that contains «: each «…» quote hidden, an
// unclosed « hides the rest of the line.
QString privateForm(const QString &line);

// ISO 8601 local time with milliseconds and the zone offset ("Z" for zero):
// 2026-12-09T15:37:04.123+01:00.
QString formatStamp(Instant t, const QTimeZone &zone);
// Exactly that form back into a moment (the offset in the text decides); nothing otherwise.
std::optional<Instant> parseStamp(const QString &text);

// --- Start-line header

// Seven parts joined by " · ": app version, system and its version, device model, interface
// language, learning language, learner level, native language; the last three read from
// `settings`, as absent without one.
QString header(AppSettings *settings);
// "<version> (<build number>)", "?" for a part that is not known.
QString appVersion();
// The system's name, in place of a phone system's name.
QString systemName();
// "<major>.<minor>", then ".<patch>" when the patch is 1 or more, of the running kernel.
QString osVersion();
// The same formatting of any version text ("6.1.0-13-amd64" → "6.1"); "?" when it has no number.
QString formatVersion(const QString &version);
// The machine's product name (firmware tables or device tree), else the processor
// architecture; never the host name. Computed once per process.
QString deviceModel();
// The first non-blank first line among the files, else `fallback`.
QString readDeviceModel(const QStringList &candidateFiles, const QString &fallback);

// --- Seams

// The system log's category ("app").
const QLoggingCategory &systemLog();
// The clock that dates lines written through writeLine/log; null restores the system clock.
void setClock(std::shared_ptr<const Clock> clock);
std::shared_ptr<const Clock> clock();
// The settings store the start line's header reads: the run's, set by the app as soon as it has
// one (a test sets its own); null: none. It must outlive its time here.
void setSettings(AppSettings *settings);
// Waits until every line queued so far is in the file.
void drain();
// Makes the next writeLine write the start line again, as in a new launch (tests only).
void resetStartLineForTesting();

} // namespace quendal::Diagnostics
