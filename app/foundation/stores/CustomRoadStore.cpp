/*
 * Keeps the learner's own roads in a vector, mirrors them into a list model for the views and
 * writes the whole list to one JSON file. Each edit works on a copy of the list and hands it to
 * setRoads(), which swaps it in and emits roadsChanged() only when something differs; that signal
 * refreshes the model. save() then writes the file before the edit returns. The two text helpers
 * keep no state and only convert between Qt and standard strings around CustomRoadWords.
 */
#include "app/foundation/stores/CustomRoadStore.h"

#include "app/foundation/files/UserFile.h"
#include "core/json/OrderedFields.h"
#include "core/road/CustomRoadWords.h"

namespace quendal {
namespace {

const QString kCustomRoadsKey = QStringLiteral("custom-roads");

} // namespace

CustomRoadStore::CustomRoadStore(const StoreContext &context, QObject *parent)
    : QObject(parent), m_url(context.file(QStringLiteral("custom-roads.json"))), m_roadModel(CustomRoad::viewRoles(), "id", this)
{
    // Refills the model from m_roads on each change, so no edit has to touch the model itself.
    connect(this, &CustomRoadStore::roadsChanged, this, [this] { m_roadModel.setRows(variantRows(m_roads)); });
    context.ensureFolder();
    auto loaded = UserFile::load<std::vector<CustomRoad>>(m_url, kCustomRoadsKey, [](std::string_view text) {
        return json::decodeDocument<std::vector<CustomRoad>>(text, "custom-roads.json");
    });
    if (loaded.isOk())
        m_roads = std::move(loaded).value();
    // Loading assigns m_roads directly and emits nothing, so the first rows are set by hand.
    m_roadModel.setRows(variantRows(m_roads));
}

CustomRoadStore::~CustomRoadStore() = default;

void CustomRoadStore::add(const CustomRoad &road)
{
    // The edit is made on a copy because setRoads() compares the new list with the one still held.
    std::vector<CustomRoad> roads = m_roads;
    roads.insert(roads.begin(), road);
    setRoads(std::move(roads));
    save();
}

void CustomRoadStore::update(const CustomRoad &road)
{
    const auto it = std::find_if(m_roads.begin(), m_roads.end(), [&](const CustomRoad &r) { return r.id == road.id; });
    if (it == m_roads.end())
        return;
    std::vector<CustomRoad> roads = m_roads;
    // The copy has the same order as m_roads, so the position found there is valid here too.
    roads[std::size_t(it - m_roads.begin())] = road;
    setRoads(std::move(roads));
    save();
}

void CustomRoadStore::deleteRoad(const Uuid &id)
{
    std::vector<CustomRoad> roads = m_roads;
    std::erase_if(roads, [&](const CustomRoad &r) { return r.id == id; });
    setRoads(std::move(roads));
    save();
}

std::vector<std::string> CustomRoadStore::parseWords(std::string_view text)
{
    return CustomRoadWords::parse(text);
}

QStringList CustomRoadStore::parseWordList(const QString &text)
{
    QStringList out;
    for (const std::string &w : parseWords(text.toStdString()))
        out.append(QString::fromStdString(w));
    return out;
}

void CustomRoadStore::deleteWithId(const QString &id)
{
    // Text that does not parse ends here, before any change or write.
    if (const std::optional<Uuid> uuid = Uuid::parse(id.toStdString()))
        deleteRoad(*uuid);
}

void CustomRoadStore::setRoads(std::vector<CustomRoad> roads)
{
    if (roads == m_roads)
        return;
    // The list must be in place before the signal, because the connected lambda reads m_roads.
    m_roads = std::move(roads);
    emit roadsChanged();
}

void CustomRoadStore::save()
{
    UserFile::encodeAndSave(m_roads, m_url, kCustomRoadsKey,
                            [](const std::vector<CustomRoad> &roads) { return json::encodeOrdered(roads).dump(); });
}

} // namespace quendal
