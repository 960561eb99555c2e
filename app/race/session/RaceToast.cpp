/*
 * Holds one short text and clears it after a delay, unless show has meanwhile put a different text
 * in its place.
 */
#include "app/race/session/RaceToast.h"

#include <utility>

#include "core/race/RaceRoundTimes.h"

namespace quendal {

RaceToast::RaceToast(RaceRoundTasks &tasks, QObject *parent) : QObject(parent), m_tasks(tasks) {}

void RaceToast::show(const QString &text)
{
    setText(text);
    m_tasks.after(RaceRoundTimes::kToast, [this, text] {
        if (m_text == text)
            setText(std::nullopt);
    });
}

void RaceToast::setText(std::optional<QString> value)
{
    // An unchanged text emits no signal.
    if (m_text == value)
        return;
    m_text = std::move(value);
    emit textChanged();
}

} // namespace quendal
