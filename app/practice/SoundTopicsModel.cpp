/*
 * Builds the flat list of sound topics for one language, category by category, so that the topics
 * of a section stand together. The constructor and each change of language run refresh(), which
 * replaces all rows at once. Section titles and badges come from static functions that need no
 * model.
 */
#include "app/practice/SoundTopicsModel.h"

#include <QCoreApplication>

#include "app/foundation/settings/LearnLanguage.h"
#include "core/sounds/SpeakProfile.h"

namespace quendal {

SoundTopicsModel::SoundTopicsModel(QObject *parent)
    : QObject(parent),
      m_language(LearnLanguage(LearnLanguage::de).rawValue()),
      m_rows({"id", "category", "section", "title", "subtitle", "assessable", "badgeSymbol", "badgeLabel"}, "id")
{
    // Fills the list for the default language at once: setLanguage() returns early when given that
    // same language, so it would not do so.
    refresh();
}

void SoundTopicsModel::setLanguage(const QString &language)
{
    if (m_language == language)
        return;
    m_language = language;
    // The rows are rebuilt before the signal, so its handlers already find the new language's
    // topics.
    refresh();
    emit languageChanged();
}

QString SoundTopicsModel::sectionTitle(SoundTopic::Category category)
{
    switch (category) {
    case SoundTopic::Category::vowels:
        return QCoreApplication::translate("Sounds", "Vowels");
    case SoundTopic::Category::consonants:
        return QCoreApplication::translate("Sounds", "Consonants");
    case SoundTopic::Category::prosody:
        return QCoreApplication::translate("Sounds", "Stress and rhythm");
    }
    // Reached only for a value outside the three categories, which gets an empty title.
    return {};
}

QString SoundTopicsModel::badgeSymbol(bool assessable)
{
    return assessable ? QStringLiteral("checkmark.circle") : QStringLiteral("ear");
}

QString SoundTopicsModel::badgeLabel(bool assessable)
{
    return assessable ? QCoreApplication::translate("Sounds", "with assessment")
                      : QCoreApplication::translate("Sounds", "listen only");
}

void SoundTopicsModel::refresh()
{
    QList<QVariantMap> rows;
    for (const SoundTopic::Category category : SoundTopic::allCategories) {
        // The view carries its own length, which is passed on below, so the conversion doesn't
        // depend on a terminating null.
        const std::string_view raw = rawValue(category);
        // A category without topics adds no rows, so its section title doesn't appear either.
        for (const SoundTopic &topic : SpeakProfile::topicsIn(category, m_language.toStdString()))
            rows.append({{"id", QString::fromStdString(topic.id)},
                         {"category", QString::fromUtf8(raw.data(), qsizetype(raw.size()))},
                         {"section", sectionTitle(category)},
                         // Titles and subtitles are shown as the profile has them.
                         {"title", QString::fromStdString(topic.title)},
                         {"subtitle", QString::fromStdString(topic.subtitle)},
                         {"assessable", topic.assessable},
                         {"badgeSymbol", badgeSymbol(topic.assessable)},
                         {"badgeLabel", badgeLabel(topic.assessable)}});
    }
    m_rows.setRows(rows);
}

} // namespace quendal
