#pragma once
// The sound road's catalogue. For now it holds what every service container gives it at
// construction: the word bank of the learning language, read and decoded off the user-interface
// thread after the constructor has returned. Levels, topics and roads join it with the road game.
#include <memory>

#include <QObject>

#include "app/foundation/settings/LearnLanguage.h"
#include "core/vocabulary/WordBank.h"

namespace quendal {

class RoadCatalog : public QObject {
    Q_OBJECT

public:
    // Starts reading the word bank of `language`; logs "wordbank: missing or unreadable" when
    // there is none. Returns before the read has run.
    explicit RoadCatalog(LearnLanguage language, QObject *parent = nullptr);
    ~RoadCatalog() override;

    // Null until the word bank has loaded, and for good when it is missing or unreadable.
    std::shared_ptr<const WordBank> wordBank() const { return m_wordBank; }
    // The read has ended, either way.
    bool isLoaded() const { return m_loaded; }

signals:
    void wordBankChanged();

private:
    std::shared_ptr<const WordBank> m_wordBank;
    bool m_loaded = false;
};

} // namespace quendal
