#pragma once
// The learner's own sound roads, newest first, kept in "custom-roads.json" in Application
// Support (one file for every learning language). Loaded once at construction; every change is
// saved at once, synchronously. UI thread only.
#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/stores/CustomRoad.h"
#include "app/foundation/stores/StoreContext.h"
#include "core/road/CustomRoadWords.h"

namespace quendal {

class CustomRoadStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's services make the custom road store.")
    // One row per road (the fields of CustomRoad::toVariant), newest first, keyed by id.
    Q_PROPERTY(quendal::RecordListModel *roads READ roadModel CONSTANT)

public:
    static constexpr int kMaxWords = CustomRoadWords::kMaxWords;
    static constexpr int kMaxWordLength = CustomRoadWords::kMaxWordLength;

    // Creates the context's folder if needed and loads the file (missing or unreadable: empty,
    // reported by UserFile).
    explicit CustomRoadStore(const StoreContext &context, QObject *parent = nullptr);
    ~CustomRoadStore() override;

    const std::vector<CustomRoad> &roads() const { return m_roads; }
    // The context's "custom-roads.json", fixed at construction.
    const QString &url() const { return m_url; }

    // Inserts the road at the front and saves.
    void add(const CustomRoad &road);
    // Replaces the first road with the same id in place and saves; nothing when none has it.
    void update(const CustomRoad &road);
    // Removes every road with that id and saves (also when none was removed).
    void deleteRoad(const Uuid &id);

    // A typed or pasted list → the road's words: split at line breaks, commas and semicolons
    // (blanks do not separate), each piece trimmed; empty pieces, pieces longer than 40
    // characters and repeats (ignoring case) are skipped; at most the first 30 words taken.
    static std::vector<std::string> parseWords(std::string_view text);

    // For the views; follows every change of the list.
    RecordListModel *roadModel() { return &m_roadModel; }
    Q_INVOKABLE static QStringList parseWordList(const QString &text);
    // deleteRoad() with the id's text; an id that is no UUID changes nothing.
    Q_INVOKABLE void deleteWithId(const QString &id);

signals:
    void roadsChanged();

private:
    void setRoads(std::vector<CustomRoad> roads);
    void save();

    QString m_url;
    std::vector<CustomRoad> m_roads;
    RecordListModel m_roadModel;
};

} // namespace quendal
