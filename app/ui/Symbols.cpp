/*
 * Turns the symbol names used by screens into text that draws as an icon in the font named by
 * fontFamily(). glyph() converts the name to UTF-8, findSymbol() searches the constant table for
 * it, and the code point found becomes a string. One object serves all engines. The only state
 * that changes is the set of unknown names already logged, which glyph() guards with a mutex.
 */
#include "app/ui/Symbols.h"

#include <QDebug>
#include <QJSEngine>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <array>

#include "app/ui/ShellFonts.h"

namespace quendal {

namespace {

// Chosen by meaning, not by look-alike names; several symbols may share one icon.
constexpr std::array kTable = std::to_array<SymbolGlyph>({
    {"a.square.fill", "font_download", 0xE167},
    {"antenna.radiowaves.left.and.right", "cell_tower", 0xEBBA},
    {"arrow.counterclockwise", "replay", 0xE042},
    {"arrow.down.circle", "arrow_circle_down", 0xF181},
    {"arrow.down.right", "south_east", 0xF1E4},
    {"arrow.left.arrow.right", "swap_horiz", 0xE8D4},
    {"arrow.right", "arrow_forward", 0xE5C8},
    {"arrow.right.circle.fill", "arrow_circle_right", 0xEAAA},
    {"arrow.triangle.2.circlepath", "sync", 0xE627},
    {"arrow.up.right", "north_east", 0xF1E1},
    {"bolt.fill", "bolt", 0xEA0B},
    {"book.closed", "book", 0xE865},
    {"book.fill", "menu_book", 0xEA19},
    {"bookmark.fill", "bookmark", 0xE866},
    {"bubble.left.and.text.bubble.right.fill", "forum", 0xE0BF},
    {"car.side.fill", "directions_car", 0xE531},
    {"character.book.closed.fill", "library_books", 0xE02F},
    {"character.bubble", "translate", 0xE8E2},
    {"chart.bar.fill", "bar_chart", 0xE26B},
    {"chart.line.uptrend.xyaxis", "show_chart", 0xE6E1},
    {"checklist", "checklist", 0xE6B1},
    {"checkmark", "check", 0xE5CA},
    {"checkmark.circle", "check_circle_outline", 0xE92D},
    {"checkmark.circle.badge.xmark", "rule", 0xF1C2},
    {"checkmark.circle.fill", "check_circle", 0xE86C},
    {"checkmark.seal.fill", "verified", 0xEF76},
    {"chevron.left", "chevron_left", 0xE5CB},
    {"chevron.right", "chevron_right", 0xE5CC},
    {"chevron.up.chevron.down", "unfold_more", 0xE5D7},
    {"circle", "radio_button_unchecked", 0xE836},
    {"circle.lefthalf.filled", "contrast", 0xEB37},
    {"doc.on.doc", "content_copy", 0xE14D},
    {"doc.text", "description", 0xE873},
    {"ear", "hearing", 0xE023},
    {"ear.fill", "hearing", 0xE023},
    {"ellipsis", "more_horiz", 0xE5D3},
    {"ellipsis.circle", "pending", 0xEF64},
    {"equal", "drag_handle", 0xE25D},
    {"exclamationmark", "priority_high", 0xE645},
    {"exclamationmark.bubble", "feedback", 0xE87F},
    {"exclamationmark.circle.fill", "error", 0xE000},
    {"exclamationmark.triangle", "warning_amber", 0xF083},
    {"exclamationmark.triangle.fill", "warning", 0xE002},
    {"externaldrive.badge.exclamationmark", "sd_card_alert", 0xF057},
    {"eye", "visibility", 0xE8F4},
    {"eye.fill", "visibility", 0xE8F4},
    {"flag.checkered", "sports_score", 0xF06E},
    {"flag.checkered.2.crossed", "flag_circle", 0xEAF8},
    {"flag.fill", "flag", 0xE153},
    {"flame.fill", "local_fire_department", 0xEF55},
    {"forward.fill", "fast_forward", 0xE01F},
    {"gamecontroller.fill", "sports_esports", 0xEA28},
    {"gear", "settings", 0xE8B8},
    {"gearshape", "settings", 0xE8B8},
    {"globe", "language", 0xE894},
    {"hand.draw", "gesture", 0xE155},
    {"hand.tap.fill", "touch_app", 0xE913},
    {"heart", "favorite_border", 0xE87E},
    {"heart.fill", "favorite", 0xE87D},
    {"horn.fill", "campaign", 0xEF49},
    {"hourglass", "hourglass_empty", 0xE88B},
    {"info.circle", "info_outline", 0xE88F},
    {"lightbulb.fill", "lightbulb", 0xE0F0},
    {"lock.shield", "security", 0xE32A},
    {"magnifyingglass", "search", 0xE8B6},
    {"map", "map", 0xE55B},
    {"map.fill", "map", 0xE55B},
    {"mic", "mic_none", 0xE02A},
    {"mic.fill", "mic", 0xE029},
    {"mic.slash", "mic_off", 0xE02B},
    {"mic.slash.fill", "mic_off", 0xE02B},
    {"minus.circle", "remove_circle_outline", 0xE15D},
    {"mouth", "face", 0xE87C},
    {"pause.fill", "pause", 0xE034},
    {"pencil", "edit", 0xE3C9},
    {"person.2.fill", "people", 0xE7FB},
    {"person.3.sequence.fill", "groups", 0xF233},
    {"person.fill", "person", 0xE7FD},
    {"person.wave.2", "record_voice_over", 0xE91F},
    {"person.wave.2.fill", "record_voice_over", 0xE91F},
    {"play.circle.fill", "play_circle_filled", 0xE038},
    {"play.fill", "play_arrow", 0xE037},
    {"plus", "add", 0xE145},
    {"plus.circle", "add_circle_outline", 0xE148},
    {"plus.circle.fill", "add_circle", 0xE147},
    {"questionmark", "question_mark", 0xEB8B},
    {"questionmark.bubble.fill", "live_help", 0xE0C6},
    {"questionmark.circle", "help_outline", 0xE8FD},
    {"questionmark.circle.fill", "help", 0xE887},
    {"questionmark.diamond.fill", "quiz", 0xF04C},
    {"rectangle.portrait.and.arrow.right", "logout", 0xE9BA},
    {"repeat", "repeat", 0xE040},
    {"road.lanes", "route", 0xEACD},
    {"road.lanes.curved.right", "turn_right", 0xEBAB},
    {"rosette", "military_tech", 0xEA3F},
    {"scope", "gps_fixed", 0xE1B3},
    {"shuffle", "shuffle", 0xE043},
    {"sparkle", "auto_awesome", 0xE65F},
    {"sparkles", "auto_awesome", 0xE65F},
    {"speaker.wave.2", "volume_up", 0xE050},
    {"speaker.wave.2.fill", "volume_up", 0xE050},
    {"speaker.wave.3.fill", "volume_up", 0xE050},
    {"square.and.arrow.up", "ios_share", 0xE6B8},
    {"star", "star_border", 0xE83A},
    {"star.circle.fill", "stars", 0xE8D0},
    {"star.fill", "star", 0xE838},
    {"star.slash", "bookmark_remove", 0xE59A},
    {"stop.circle.fill", "stop_circle", 0xEF71},
    {"stop.fill", "stop", 0xE047},
    {"tag.fill", "local_offer", 0xE54E},
    {"text.book.closed.fill", "class", 0xE86E},
    {"text.bubble.fill", "chat", 0xE0B7},
    {"text.insert", "short_text", 0xE261},
    {"textformat.abc", "abc", 0xEB94},
    {"timer", "timer", 0xE425},
    {"translate", "translate", 0xE8E2},
    {"trash", "delete", 0xE872},
    {"tray", "inbox", 0xE156},
    {"trophy.fill", "emoji_events", 0xEA23},
    {"wand.and.stars", "auto_fix_high", 0xE663},
    {"waveform", "graphic_eq", 0xE1B8},
    {"waveform.badge.exclamationmark", "hearing_disabled", 0xF104},
    {"waveform.badge.mic", "settings_voice", 0xE8C8},
    {"wifi", "wifi", 0xE63E},
    {"wifi.exclamationmark", "signal_wifi_bad", 0xF063},
    {"wifi.slash", "wifi_off", 0xE648},
    {"xmark", "close", 0xE5CD},
    {"xmark.circle", "highlight_off", 0xE888},
    {"xmark.circle.fill", "cancel", 0xE5C9},
});

} // namespace

// The span points into a constant with static storage, so it stays valid for the whole run and
// callers need not copy the rows.
std::span<const SymbolGlyph> symbolTable()
{
    return kTable;
}

// A binary search, so it depends on the rows of kTable being in byte order of their names. A new
// row must go in its sorted place, or it and its neighbours may no longer be found. A full stop
// sorts before letters and a shorter name before its extensions: "book.fill" comes before
// "bookmark.fill", and "mic" before "mic.fill".
std::optional<SymbolGlyph> findSymbol(std::string_view symbol)
{
    const auto it = std::lower_bound(kTable.begin(), kTable.end(), symbol,
                                     [](const SymbolGlyph &g, std::string_view s) { return g.symbol < s; });
    // lower_bound gives the first row not less than the name, which need not be a match: "mic.f"
    // lands on "mic.fill" and is rejected here. A name after the last row gives end(), which must
    // be tested before it is dereferenced.
    if (it == kTable.end() || it->symbol != symbol)
        return std::nullopt;
    // The copy is cheap and stays valid, because its string views point at string literals.
    return *it;
}

Symbols *Symbols::instance()
{
    // Made on the first call, which the language keeps to one thread, and never deleted, so the
    // pointer holds until the process ends.
    static Symbols *symbols = new Symbols;
    return symbols;
}

Symbols *Symbols::create(QQmlEngine *, QJSEngine *)
{
    Symbols *symbols = instance();
    // Without this the engine would take ownership of what create() returns and delete it on
    // shutdown, leaving instance() and other engines with a dangling pointer.
    QJSEngine::setObjectOwnership(symbols, QJSEngine::CppOwnership);
    return symbols;
}

// The property is CONSTANT and has no change signal, so a binding that reads it before
// ShellFonts::install() would not learn of a family name set there.
QString Symbols::fontFamily() const
{
    return ShellFonts::iconFamily();
}

// For "mic" the table gives 0xE02A, and the result is a string of that single character, to be
// drawn in the icon font.
QString Symbols::glyph(const QString &symbol) const
{
    // Must come before the search: an empty name matches no row and would otherwise be logged and
    // drawn as the placeholder.
    if (symbol.isEmpty())
        return {};
    // Kept in a named variable because the string view below points into its buffer. The table's
    // names are plain char strings, so the UTF-16 name has to be converted before the two can be
    // compared.
    const QByteArray utf8 = symbol.toUtf8();
    if (const auto found = findSymbol(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size()))))
        return QString::fromUcs4(&found->codePoint, 1);

    // Reached for unknown names only; a successful lookup takes no lock.
    static QMutex mutex;
    // Shared by all calls for the rest of the run; it gains one entry for each distinct unknown
    // name.
    static QSet<QString> warned;
    {
        // The test and the insert happen under one lock, so two threads asking for the same
        // unknown name cannot both log it.
        QMutexLocker lock(&mutex);
        if (!warned.contains(symbol)) {
            warned.insert(symbol);
            qWarning().noquote() << "symbols: no icon for" << symbol;
        }
    }
    // Returned on every call for an unknown name, whether or not this call logged it.
    const char32_t placeholder = kPlaceholderGlyph;
    return QString::fromUcs4(&placeholder, 1);
}

} // namespace quendal
