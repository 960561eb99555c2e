#include "app/road/model/RoadCatalog.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include "app/foundation/content/ContentFile.h"
#include "app/foundation/log/Log.h"

namespace quendal {

RoadCatalog::RoadCatalog(LearnLanguage language, QObject *parent) : QObject(parent)
{
    QPointer<RoadCatalog> self(this);
    QThreadPool::globalInstance()->start([self, language] {
        QThread::currentThread()->setPriority(QThread::LowPriority); // utility work
        std::shared_ptr<const WordBank> bank;
        if (const std::optional<QByteArray> data = readContentFile(language, QStringLiteral("wordbank"))) {
            try {
                bank = std::make_shared<const WordBank>(WordBank::fromData(data->toStdString(), "wordbank"));
            } catch (const std::exception &) {
                bank = nullptr;
            }
        }
        if (!bank)
            Log::line(QStringLiteral("wordbank: missing or unreadable"));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, bank] {
                if (!self)
                    return;
                self->m_wordBank = bank;
                self->m_loaded = true;
                emit self->wordBankChanged();
            },
            Qt::QueuedConnection);
    });
}

RoadCatalog::~RoadCatalog() = default;

} // namespace quendal
