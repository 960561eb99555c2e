#pragma once
// The short message over the track: shown for two seconds, unless a newer one replaced it by
// then, which then stays its own full time.
#include <optional>

#include <QObject>
#include <QString>

#include "app/race/session/RaceRoundTasks.h"

namespace quendal {

class RaceToast : public QObject {
    Q_OBJECT

public:
    explicit RaceToast(RaceRoundTasks &tasks, QObject *parent = nullptr);

    const std::optional<QString> &text() const { return m_text; }
    void show(const QString &text);

signals:
    void textChanged();

private:
    void setText(std::optional<QString> value);

    RaceRoundTasks &m_tasks;
    std::optional<QString> m_text;
};

} // namespace quendal
