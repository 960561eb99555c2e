#pragma once
// What the service container needs of the sentence library: pointing it at the sentence folder
// of the learning language with no level pack loaded and none marked missing (packs then load on
// demand), and its status line for the error centre. The sentence library implements this; until
// it joins the container, the container holds a SentenceFolderOnly.
#include <QString>

#include "app/foundation/errors/AppServicesView.h"

namespace quendal {

class SentenceLibrarySeam : public SentenceLibraryView {
public:
    // Sets the folder and empties the loaded packs and the missing levels.
    virtual void pointAt(const QString &folder) = 0;
    // Empty until pointed somewhere.
    virtual QString folder() const = 0;
};

// Knows its folder and has loaded nothing.
class SentenceFolderOnly final : public SentenceLibrarySeam {
public:
    void pointAt(const QString &folder) override { m_folder = folder; }
    QString folder() const override { return m_folder; }
    QString statusLine() const override
    {
        return QStringLiteral("loaded - \u00B7 missing - \u00B7 unreadable - \u00B7 fallbacks 0");
    }

private:
    QString m_folder;
};

} // namespace quendal
