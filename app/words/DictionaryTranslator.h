#pragma once
// The translator of this platform: installed FreeDict dictionaries (dictd format, as Debian puts
// them in /usr/share/dictd). A pair is installed when its dictionary is there and readable,
// unsupported otherwise; a corrupt dictionary is logged once and its pair stays unsupported.
// Files are opened and read on a worker thread of the translator's own; every reply comes once,
// on the thread that made the translator (the UI thread), after the call has returned.
#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QString>
#include <QThreadPool>

#include "app/words/OwnWordTranslator.h"
#include "core/dictionary/LookupForms.h"

namespace quendal {

class DictionaryTranslator final : public Translator {
public:
    static constexpr char kSystemFolder[] = "/usr/share/dictd";

    // The forms to look a typed word up under, for its language; called on the UI thread.
    using Forms = std::function<std::vector<LookupForm>(const QString &text, const QString &from)>;
    struct Setup {
        QString folder = QLatin1String(kSystemFolder);
        Forms forms; // default: the word as typed and lower-cased
    };

    explicit DictionaryTranslator(Setup setup);
    // Waits for a look-up under way; its reply is dropped.
    ~DictionaryTranslator() override;

    void availability(const QString &from, const QString &to, AvailabilityReply reply) override;
    // The first sense of the first form the dictionary has; none when it has none of them, the
    // pair is unsupported or its dictionary proves corrupt.
    void translate(const QString &text, const QString &from, const QString &to, TranslationReply reply) override;

private:
    class Shelf;
    // Runs `job` on the worker and hands its result to `reply` on this translator's thread.
    template <class Result> void answer(std::function<Result()> job, std::function<void(Result)> reply);

    Setup m_setup;
    std::shared_ptr<Shelf> m_shelf;
    QObject m_replies; // lives on the UI thread; replies are queued to it
    QThreadPool m_worker; // last: destroyed first, so no job outlives the rest
};

} // namespace quendal
