#pragma once
// The system clipboard: text handed to other apps and text the learner pastes back. Models take
// a Clipboard so tests can see what was copied and choose what is pasted.
#include <memory>

#include <QString>
#include <QStringList>

namespace quendal {

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Replaces the clipboard's content with plain text.
    virtual void setText(const QString &text) = 0;
    // The plain-text items on the clipboard, in order; empty when it holds no text.
    virtual QStringList texts() const = 0;

    // The desktop's clipboard, shared by the whole process.
    static std::shared_ptr<Clipboard> system();
};

// The real one: the application's QClipboard (one plain-text item at most). Needs a
// QGuiApplication; without one it holds nothing and copies nowhere.
class DesktopClipboard final : public Clipboard {
public:
    void setText(const QString &text) override;
    QStringList texts() const override;
};

} // namespace quendal
