#include "app/package/DownloadTaskList.h"

#include <QFile>

#include "app/foundation/files/UserFile.h"
#include "app/foundation/log/Log.h"

namespace quendal {

std::optional<TaskDescription> TaskDescription::parse(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() != 3)
        return std::nullopt;
    return TaskDescription{lines[0], lines[1], lines[2]};
}

DownloadRecord DownloadRecord::decode(const json::Node &node)
{
    DownloadRecord r;
    r.description = QString::fromStdString(node.required<std::string>("description"));
    r.url = QString::fromStdString(node.required<std::string>("url"));
    r.bytes = node.required<qint64>("bytes");
    r.validator = QString::fromStdString(node.optional<std::string>("validator").value_or(std::string()));
    r.received = node.optional<qint64>("received").value_or(0);
    r.active = node.optional<bool>("active").value_or(false);
    return r;
}

json::Json DownloadRecord::encode() const
{
    return json::Json{{"description", description.toStdString()}, {"url", url.toStdString()}, {"bytes", bytes},
                      {"validator", validator.toStdString()}, {"received", received}, {"active", active}};
}

DownloadTaskList::DownloadTaskList(QString folder) : m_file(folder + QLatin1Char('/') + QLatin1String(kFileName)) {}

std::vector<DownloadRecord> DownloadTaskList::load() const
{
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    try {
        return json::decodeDocument<std::vector<DownloadRecord>>(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                                                 kFileName);
    } catch (const std::exception &error) {
        Log::line(QStringLiteral("package downloads: list not readable, starting empty: ") + QString::fromUtf8(error.what()));
        return {};
    }
}

void DownloadTaskList::save(const std::vector<DownloadRecord> &records) const
{
    json::Json list = json::Json::array();
    for (const DownloadRecord &r : records)
        list.push_back(r.encode());
    try {
        UserFile::writeAtomically(QByteArray::fromStdString(list.dump()), m_file);
    } catch (...) {
        Log::line(QStringLiteral("package downloads: list not written: ") + UserFile::describe(std::current_exception()));
    }
}

} // namespace quendal
