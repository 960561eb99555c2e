#pragma once
// The pronunciation history of every assessed word for one learning language (at most 30
// attempts per word), with the trend of the latest attempt and the sounds that stood out.
// Lives on the UI thread and saves "word-progress<suffix>.json" synchronously after every record.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/stores/StoreContext.h"
#include "app/foundation/time/Clock.h"
#include "app/foundation/stores/WordProgress.h"
#include "app/foundation/verdicts/PhoneResult.h"

namespace quendal {

class WordProgressStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The service container makes the word progress store.")

public:
    // How an attempt compares with the one before it (by score; not stored).
    enum class Trend { first, better, same, worse };
    Q_ENUM(Trend)

    // Lower-cased word → its history.
    using Entries = std::map<std::string, WordProgress>;
    // A phone class with the words whose latest attempt flagged it, most recent first.
    using SoundFocus = std::vector<std::pair<std::string, std::vector<std::string>>>;

    static constexpr std::size_t kMaxAttempts = 30;
    static constexpr const char *kFileKey = "word-progress";

    // Loads the file of the context's learning language.
    explicit WordProgressStore(const StoreContext &context, QObject *parent = nullptr);
    ~WordProgressStore() override;

    const Entries &entries() const { return m_entries; }
    // The file's path, fixed at construction.
    const QString &path() const { return m_path; }

    // Records one assessed take of a word (nothing for no sounds), saves, and returns its trend
    // against the word's previous attempt. A goodness value that is not a finite number counts
    // as none, so it can never reach the file.
    Trend record(std::string_view word, const std::vector<PhoneResult> &phones,
                 std::string_view source);
    // The trend of the word's latest attempt; none when it has no attempt.
    std::optional<Trend> trend(std::string_view word) const;
    // The classes flagged in each word's latest attempt with the words, most words first.
    SoundFocus soundFocus() const;

    // trend() for views: a Trend, or undefined.
    Q_INVOKABLE QVariant trendFor(const QString &word) const;
    // soundFocus() for views: [{phoneClass, words}].
    Q_INVOKABLE QVariantList soundFocusList() const;

signals:
    void entriesChanged();

private:
    void save();

    std::shared_ptr<const Clock> m_clock;
    QString m_path;
    Entries m_entries;
};

} // namespace quendal
