#pragma once
// The German hyphenation patterns, loaded once per process on a worker thread and shared by every
// screen that shows written syllables. Parsing Debian's pattern file takes a few hundred
// milliseconds on a busy processor, so the application starts the load after its first frame;
// until it ends the shared syllable source is not ready (rows show words unsplit) and it says so
// when the syllables arrive. A dictionary that cannot be loaded leaves every word whole and is
// logged once. UI thread only, except the load.
#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "app/speech/views/SyllableSource.h"
#include "core/visuals/Hyphenator.h"

namespace quendal {

class HyphenationDictionary final : public QObject {
    Q_OBJECT

public:
    // Debian's hyphen-de patterns (ISO-8859-1).
    static constexpr char kSystemFile[] = "/usr/share/hyphen/hyph_de_DE.dic";

    enum class State { idle, loading, loaded, failed };

    // Makes the hyphenator on the worker; throws when there is none, with the reason.
    using Load = std::function<std::shared_ptr<const Hyphenator>()>;
    // Runs a job on a worker thread.
    using Background = std::function<void(std::function<void()>)>;

    // `background` defaults to the global thread pool.
    explicit HyphenationDictionary(Load load, Background background = {}, QObject *parent = nullptr);
    ~HyphenationDictionary() override;

    // The process's dictionary over kSystemFile, made on first use (the load is not started).
    static HyphenationDictionary &shared();
    // Reads a pattern file and parses it: the load of the dictionary over `path`.
    static Load fromFile(QString path);

    // Starts the load once; later calls do nothing.
    void start();
    State state() const { return m_state; }

    // The one source every user shares: ready once the load has ended (without hyphenation when
    // it failed).
    SyllableSource &syllables() { return *m_syllables; }

signals:
    void stateChanged();

private:
    void finish(std::shared_ptr<const Hyphenator> hyphenator, const QString &error);

    Load m_load;
    Background m_background;
    State m_state = State::idle;
    HyphenationSyllables *m_syllables;
};

} // namespace quendal
