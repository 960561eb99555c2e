#pragma once
// The games list: the five games at the learner's level (the "learnerLevel" setting of the
// learning language; A1 when it names no level), each with its best score there, read anew
// whenever a best changes.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/play/PlayEnvironment.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

class GamesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendal::PlayEnvironment *env READ environment WRITE setEnvironment NOTIFY environmentChanged FINAL)
    Q_PROPERTY(QString level READ levelRaw NOTIFY environmentChanged FINAL)
    Q_PROPERTY(QString header READ header NOTIFY environmentChanged FINAL)
    // Rows: game, title, subtitle, symbol, best.
    Q_PROPERTY(quendal::RecordListModel *games READ games CONSTANT FINAL)

public:
    explicit GamesModel(QObject *parent = nullptr);

    PlayEnvironment *environment() const { return m_env; }
    void setEnvironment(PlayEnvironment *env);
    CEFRLevel level() const;
    QString levelRaw() const;
    QString header() const;
    RecordListModel *games() { return &m_games; }

signals:
    void environmentChanged();

private:
    void refresh();

    QPointer<PlayEnvironment> m_env;
    QMetaObject::Connection m_bests;
    RecordListModel m_games;
};

} // namespace quendal
