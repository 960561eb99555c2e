#pragma once
// The road list (RoadLevelsView.qml lays it out): the roads of one part — levels, topics, sounds
// or the learner's own ("levels", "topics", "sounds", "custom") — as sections of rows, each with
// its symbol, tint, title, subtitle, word count, road id and the best stars of a finished road.
// The rows are built again from the stores whenever the vocabulary, the saved words or the own
// roads change; the stored progress is read from the environment's settings store when the
// environment comes and again by reloadProgress() (each time the list comes into view). UI thread
// only.
//
//   RoadLevelsModel { env: root.env; part: root.part }   // the road list, over the environment it was handed
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "app/road/session/screens/RoadEnvironment.h"
#include "app/road/session/screens/RoadListSection.h"
#include "core/road/RoadProgress.h"

namespace quendal {

class RoadLevelsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendal::RoadEnvironment *env READ environment WRITE setEnvironment NOTIFY environmentChanged FINAL)
    Q_PROPERTY(Part part READ part WRITE setPart NOTIFY partChanged FINAL)
    Q_PROPERTY(int partIndex READ partIndex NOTIFY partChanged FINAL)
    Q_PROPERTY(QStringList partLabels READ partLabels CONSTANT FINAL)
    // The sections, each a roadListSection.
    Q_PROPERTY(QVariantList sections READ sectionValues NOTIFY sectionsChanged FINAL)

public:
    // The list's parts, in the order of their labels; capitalised: QML reads enum values only so
    // (RoadLevelsModel.Custom).
    enum class Part { Levels, Topics, Sounds, Custom };
    Q_ENUM(Part)

    explicit RoadLevelsModel(QObject *parent = nullptr);
    ~RoadLevelsModel() override;

    RoadEnvironment *environment() const { return m_env; }
    void setEnvironment(RoadEnvironment *env);
    Part part() const { return m_part; }
    void setPart(Part part);
    int partIndex() const { return int(m_part); }
    static QStringList partLabels();
    const QList<RoadListSection> &sections() const { return m_sections; }
    QVariantList sectionValues() const;

    Q_INVOKABLE void choosePart(int index);
    // Reads the stored progress again; missing or unreadable, or no environment yet: no stars.
    Q_INVOKABLE void reloadProgress();
    // Deletes the own road of that id at once; its stored progress stays.
    Q_INVOKABLE void deleteRoad(const QString &ownId);

signals:
    void environmentChanged();
    void partChanged();
    void sectionsChanged();

private:
    void rebuild();
    RoadListRow row(const QString &symbol, const QString &tint, const std::string &title, const std::string &subtitle,
                    std::size_t words, const std::string &roadId) const;
    QList<RoadListSection> levelSections() const;
    QList<RoadListSection> topicSections() const;
    QList<RoadListSection> soundSections() const;
    QList<RoadListSection> ownSections() const;

    QPointer<RoadEnvironment> m_env;
    Part m_part = Part::Levels;
    RoadProgressMap m_progress;
    QList<RoadListSection> m_sections;
};

} // namespace quendal
