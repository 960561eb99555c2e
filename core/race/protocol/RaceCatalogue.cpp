/*
 * Holds two constant tables, one per direction, that pair each message type with its list of keys,
 * and answers lookups on them. A caller picks a table with clientMessages or serverMessages and
 * passes it to findShape, while the two predicates read separate short lists of client types. The
 * tables, the key lists and the texts are compile-time constants, so the spans handed out stay
 * valid for the whole run.
 */
#include "core/race/protocol/RaceCatalogue.h"

#include <algorithm>

#include "core/race/protocol/RaceMessageTypes.h"
#include "core/race/protocol/RaceWireKeys.h"

namespace quendal::race::protocol {
namespace {

using std::string_view;

constexpr string_view kSearch[] = {key::token, key::level, key::mode, key::build, key::country, key::lang};
constexpr string_view kCreate[] = {key::token, key::level,   key::mode, key::count,
                                   key::build, key::country, key::lang};
constexpr string_view kJoin[] = {key::code, key::token, key::build, key::country};
constexpr string_view kReset[] = {key::token};
constexpr string_view kNewRace[] = {key::definition};
constexpr string_view kAdvance[] = {key::progress, key::finished, key::mistakes, key::crosses};
constexpr string_view kMistake[] = {key::cross, key::mistakes, key::crosses};
constexpr string_view kVote[] = {key::yes};
constexpr string_view kEmoji[] = {key::e};

// An empty key list marks a known type that carries nothing besides "t", so findShape gives a
// shape with no keys for "cancel" and nullptr only for a type the table lacks.
constexpr MessageShape kClient[] = {
    {type::search, kSearch},   {type::create, kCreate}, {type::join, kJoin},        {type::reset, kReset},
    {type::cancel, {}},        {type::newRace, kNewRace}, {type::advance, kAdvance}, {type::mistake, kMistake},
    {type::vote, kVote},       {type::horn, {}},        {type::emoji, kEmoji},      {type::leaveRace, {}},
    {type::back, {}},          {type::endRace, {}},     {type::leave, {}},
};

constexpr string_view kQueue[] = {key::players, key::countdown};
constexpr string_view kBuild[] = {key::level, key::mode, key::count};
constexpr string_view kPoints[] = {key::delta, key::total, key::league, key::place, key::level};
constexpr string_view kStats[] = {key::points};
constexpr string_view kRoom[] = {key::code,    key::you,  key::host,  key::isPublic,   key::state,     key::players,
                                 key::level,   key::mode, key::count, key::definition, key::startedAt, key::now};
constexpr string_view kJoined[] = {key::player};
// Shared by "left", "host" and "horn", so a key added here changes all three.
constexpr string_view kAbout[] = {key::id};
constexpr string_view kOnline[] = {key::id, key::online};
constexpr string_view kRace[] = {key::definition, key::players, key::startedAt, key::now};
constexpr string_view kResults[] = {key::players};
constexpr string_view kAdvanced[] = {key::id, key::progress, key::finished, key::time, key::mistakes, key::crosses};
constexpr string_view kMistaken[] = {key::id, key::cross, key::mistakes, key::crosses};
constexpr string_view kVoted[] = {key::id, key::yes};
constexpr string_view kReacted[] = {key::id, key::e};
constexpr string_view kError[] = {key::msg};

// "advance", "mistake", "vote", "horn" and "emoji" stand in both tables with different keys, so
// the direction must be known before a lookup: "horn" has no keys in kClient and an id here.
constexpr MessageShape kServer[] = {
    {type::queue, kQueue},       {type::build, kBuild},     {type::points, kPoints},   {type::stats, kStats},
    {type::cancelled, {}},       {type::room, kRoom},       {type::joined, kJoined},   {type::left, kAbout},
    {type::online, kOnline},     {type::host, kAbout},      {type::race, kRace},       {type::ended, {}},
    {type::results, kResults},   {type::advance, kAdvanced}, {type::mistake, kMistaken}, {type::vote, kVoted},
    {type::horn, kAbout},        {type::emoji, kReacted},   {type::error, kError},
};

constexpr string_view kGreetings[] = {type::search, type::create, type::join, type::reset};
// Together with kGreetings this covers 13 of the 15 client types; "cancel" and "leave" are in
// neither list, so both predicates return false for them. A new client type has to be sorted into
// these lists by hand.
constexpr string_view kRoomMessages[] = {type::newRace, type::advance,   type::mistake, type::vote,   type::horn,
                                         type::emoji,   type::leaveRace, type::back,    type::endRace};

template <std::size_t N> bool contains(const string_view (&types)[N], string_view t)
{
    return std::find(std::begin(types), std::end(types), t) != std::end(types);
}

} // namespace

std::span<const MessageShape> clientMessages() { return kClient; }

std::span<const MessageShape> serverMessages() { return kServer; }

const MessageShape *findShape(std::span<const MessageShape> catalogue, std::string_view type)
{
    const auto it =
        std::find_if(catalogue.begin(), catalogue.end(), [&](const MessageShape &s) { return s.type == type; });
    // Points into the caller's catalogue rather than at a copy, so the result lives as long as the
    // array behind the span.
    return it == catalogue.end() ? nullptr : &*it;
}

bool isGreeting(std::string_view type) { return contains(kGreetings, type); }

bool isRoomMessage(std::string_view type) { return contains(kRoomMessages, type); }

} // namespace quendal::race::protocol
