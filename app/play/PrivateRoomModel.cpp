/*
 * Keeps the room choices in the settings and the typed code in the model, and hands both on
 * through request signals. Creating and joining each check packageReady() at the moment of the
 * call, whatever the page showed before.
 */
#include "app/play/PrivateRoomModel.h"

#include "app/race/screens/RaceSetupModel.h"

namespace quendal {
namespace {

bool blank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Spaces and tabs at either end removed; line ends stay.
QString trimBlanks(const QString &text)
{
    // The two ends move towards each other and stop when they meet, so a text of blanks alone
    // gives an empty one. Blanks inside stay: "  ab c " becomes "ab c".
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && blank(text.at(from)))
        ++from;
    while (to > from && blank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

} // namespace

PrivateRoomModel::PrivateRoomModel(QObject *parent) : RaceEntryModel(parent)
{
    // canJoin also depends on the package but is announced by joinCodeChanged alone. Without this
    // relay, the Join button would keep its old state when the package becomes ready.
    connect(this, &RaceEntryModel::packageReadyChanged, this, &PrivateRoomModel::joinCodeChanged);
}

// Before the environment comes, a pick is not kept.
void PrivateRoomModel::setStations(int count)
{
    if (const std::optional<RaceSettings> s = settings())
        s->setStations(count);
    emit settingsChanged();
}

QVariantList PrivateRoomModel::stationChoices() { return RaceSetupModel::stationChoices(); }

QStringList PrivateRoomModel::stationLabels()
{
    QStringList labels;
    for (int count : RaceSettings::kStationChoices)
        labels << QString::number(count);
    return labels;
}

void PrivateRoomModel::setFocus(const QString &raw)
{
    if (const std::optional<RaceSettings> s = settings())
        s->setFocusText(raw);
    emit settingsChanged();
}

QStringList PrivateRoomModel::focusValues() { return RaceSetupModel::focusValues(); }

QStringList PrivateRoomModel::focusLabels() { return RaceSetupModel::focusLabels(); }

void PrivateRoomModel::setJoinCode(const QString &code)
{
    if (m_joinCode == code)
        return;
    m_joinCode = code;
    emit joinCodeChanged();
}

// The length is taken after trimming: " AB1 " has 3 characters left and cannot join, " AB12 " has
// 4 and can.
bool PrivateRoomModel::canJoin() const { return packageReady() && trimBlanks(m_joinCode).size() >= 4; }

QString PrivateRoomModel::roomCode(const QString &typed) { return trimBlanks(typed.toUpper()); }

void PrivateRoomModel::create()
{
    // Ready means the environment came.
    if (packageReady())
        emit createRoomRequested(level(), stations(), settings()->modeText(), focus());
}

void PrivateRoomModel::join()
{
    if (canJoin())
        emit joinRoomRequested(roomCode(m_joinCode));
}

} // namespace quendal
