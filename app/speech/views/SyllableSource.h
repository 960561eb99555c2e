#pragma once
// Where the sound row gets the written syllables of a word. Hyphenation patterns take a while to
// load, so a source may not be ready yet: the row then shows what it can without syllables and
// redraws when `readyChanged` says they have arrived. UI thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>

#include "core/visuals/Hyphenator.h"

namespace quendal {

class SyllableSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The word's written syllables in order (the word itself when it cannot be hyphenated);
    // none while the source is not ready.
    virtual std::optional<std::vector<std::string>> syllables(std::string_view word) const = 0;

signals:
    void readyChanged();
};

// Syllables by a hyphenator handed in once it is loaded (its loading is the caller's business).
class HyphenationSyllables final : public SyllableSource {
    Q_OBJECT

public:
    using SyllableSource::SyllableSource;

    bool ready() const { return m_ready; }
    // Makes the source ready; a null hyphenator means "no hyphenation" (words stay whole).
    void setHyphenator(std::shared_ptr<const Hyphenator> hyphenator);

    std::optional<std::vector<std::string>> syllables(std::string_view word) const override;

private:
    bool m_ready = false;
    std::shared_ptr<const Hyphenator> m_hyphenator;
};

} // namespace quendal
