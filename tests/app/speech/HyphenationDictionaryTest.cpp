// The process's hyphenation patterns: one load on a worker, shared by every row that shows
// written syllables; rows asking before it ends show letters and redraw once when it does; a
// dictionary that cannot be loaded leaves words whole and is logged once.
#include <atomic>
#include <map>
#include <utility>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "ResultViewSupport.h"
#include "app/speech/HyphenationDictionary.h"
#include "app/speech/views/SoundRowModel.h"
#include "support/QtPrinters.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// "Fenster": f e n | s t ɐ — two vowel groups.
const PhoneResults fenster{phone("f"), phone("e"), phone("n"), phone("s"), phone("t"), phone("ɐ")};

// Hyphenation points from a table of UTF-16 offsets.
class TableHyphenator final : public Hyphenator {
public:
    explicit TableHyphenator(std::map<std::string, std::vector<std::size_t>> points) : m_points(std::move(points)) {}

    std::optional<std::size_t> locationBefore(std::string_view word, std::size_t before) const override
    {
        std::optional<std::size_t> last;
        if (const auto found = m_points.find(std::string(word)); found != m_points.end())
            for (std::size_t point : found->second)
                if (point < before)
                    last = point;
        return last;
    }

private:
    std::map<std::string, std::vector<std::size_t>> m_points;
};

// Loads counted, and the worker's jobs held until the test runs them.
struct Worker {
    std::atomic<int> loads = 0;
    std::thread::id loadThread;
    std::vector<std::function<void()>> jobs;

    HyphenationDictionary::Load load()
    {
        return [this]() -> std::shared_ptr<const Hyphenator> {
            ++loads;
            loadThread = std::this_thread::get_id();
            return std::make_shared<TableHyphenator>(std::map<std::string, std::vector<std::size_t>>{{"Fenster", {4}}});
        };
    }

    HyphenationDictionary::Background background()
    {
        return [this](std::function<void()> job) { jobs.push_back(std::move(job)); };
    }

    // Runs the held jobs on a thread of their own and waits for them.
    void runJobs()
    {
        std::thread thread([jobs = std::exchange(jobs, {})] {
            for (const auto &job : jobs)
                job();
        });
        thread.join();
    }
};

void deliver() { QCoreApplication::sendPostedEvents(); }

std::vector<QString> cellTexts(SoundRowModel &row)
{
    std::vector<QString> texts;
    for (int i = 0; i < row.cells()->count(); ++i)
        texts.push_back(row.cells()->get(i).value("hasText").toBool() ? row.cells()->get(i).value("text").toString()
                                                                      : QStringLiteral("<letters>"));
    return texts;
}

} // namespace

TEST(HyphenationDictionary, RowsAskingBeforeTheLoadShowLettersThenRedrawOnceWithTheOneLoadsSyllables)
{
    Worker worker;
    HyphenationDictionary dictionary(worker.load(), worker.background());
    SoundRowModel first;
    first.setSyllableSource(&dictionary.syllables());
    first.setWord("Fenster");
    first.setPhones(fenster);
    EXPECT_EQ(cellTexts(first), (std::vector<QString>{"<letters>", "<letters>"}));

    // Nothing is loaded until the application starts it, then once however often it is asked.
    EXPECT_EQ(dictionary.state(), HyphenationDictionary::State::idle);
    EXPECT_TRUE(worker.jobs.empty());
    dictionary.start();
    dictionary.start();
    EXPECT_EQ(dictionary.state(), HyphenationDictionary::State::loading);
    ASSERT_EQ(worker.jobs.size(), 1u);
    EXPECT_EQ(worker.loads, 0); // start() returned before the load ran

    SoundRowModel second; // a second screen asks while it loads
    second.setSyllableSource(&dictionary.syllables());
    second.setWord("Fenster");
    second.setPhones(fenster);
    QSignalSpy firstRedraws(&first, &SoundRowModel::contentChanged);
    QSignalSpy secondRedraws(&second, &SoundRowModel::contentChanged);

    worker.runJobs();
    EXPECT_EQ(worker.loads, 1);
    EXPECT_NE(worker.loadThread, std::this_thread::get_id());
    // The result reaches the rows on their own thread, not the worker's.
    EXPECT_EQ(firstRedraws.count(), 0);
    EXPECT_EQ(cellTexts(first), (std::vector<QString>{"<letters>", "<letters>"}));

    deliver();
    EXPECT_EQ(dictionary.state(), HyphenationDictionary::State::loaded);
    EXPECT_EQ(firstRedraws.count(), 1);
    EXPECT_EQ(secondRedraws.count(), 1);
    EXPECT_EQ(cellTexts(first), (std::vector<QString>{"Fens", "ter"}));
    EXPECT_EQ(cellTexts(second), (std::vector<QString>{"Fens", "ter"}));

    // A row made after the load has its syllables at once; nothing loads again.
    SoundRowModel later;
    later.setSyllableSource(&dictionary.syllables());
    later.setWord("Fenster");
    later.setPhones(fenster);
    EXPECT_EQ(cellTexts(later), (std::vector<QString>{"Fens", "ter"}));
    dictionary.start();
    EXPECT_TRUE(worker.jobs.empty());
    EXPECT_EQ(worker.loads, 1);
}

TEST(HyphenationDictionary, ADictionaryThatCannotBeLoadedLeavesWordsWholeAndIsLoggedOnce)
{
    TempAppEnvironment env;
    ASSERT_TRUE(env.isValid());
    ASSERT_TRUE(env.writeFile(QStringLiteral("empty.dic"), {}));
    ASSERT_TRUE(env.writeFile(QStringLiteral("unknown-charset.dic"), "NO-SUCH-CHARSET\nab1c\n"));
    struct Case {
        const char *name;
        QString path;
        const char *reason;
    };
    const Case cases[] = {
        {"missing file", env.path(QStringLiteral("missing/hyph_de_DE.dic")), "errno 2"},
        {"empty file", env.path(QStringLiteral("empty.dic")), "no usable hyphenation patterns"},
        {"charset nobody knows", env.path(QStringLiteral("unknown-charset.dic")), "no usable hyphenation patterns"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = env.logLines().size();
        Worker worker;
        HyphenationDictionary dictionary(HyphenationDictionary::fromFile(c.path), worker.background());
        SoundRowModel row;
        row.setSyllableSource(&dictionary.syllables());
        row.setWord("Fenster");
        row.setPhones(fenster);
        QSignalSpy redraws(&row, &SoundRowModel::contentChanged);

        dictionary.start();
        worker.runJobs();
        deliver();
        dictionary.start(); // a failed load is not tried again
        EXPECT_TRUE(worker.jobs.empty());

        EXPECT_EQ(dictionary.state(), HyphenationDictionary::State::failed);
        // Ready without hyphenation: the word is one piece, and the row shows it whole.
        EXPECT_EQ(dictionary.syllables().syllables("Fenster"), (std::vector<std::string>{"Fenster"}));
        EXPECT_EQ(redraws.count(), 1);
        EXPECT_EQ(cellTexts(row), (std::vector<QString>{"Fenster"}));

        const QStringList lines = env.logLines().mid(before);
        ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("W content: hyphenation patterns not loaded"))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String(c.reason))) << lines[0].toStdString();
    }
}

TEST(HyphenationDictionary, ALoadEndingAfterItsDictionaryIsGoneIsDropped)
{
    Worker worker;
    auto dictionary = std::make_unique<HyphenationDictionary>(worker.load(), worker.background());
    dictionary->start();
    dictionary.reset();
    worker.runJobs();
    deliver(); // nothing left to reach
    EXPECT_EQ(worker.loads, 1);
}

TEST(HyphenationDictionary, TheSystemPatternsLoadOnTheThreadPoolAndCutGermanWords)
{
    HyphenationDictionary dictionary(HyphenationDictionary::fromFile(QLatin1String(HyphenationDictionary::kSystemFile)));
    QSignalSpy ready(&dictionary.syllables(), &SyllableSource::readyChanged);
    dictionary.start();
    EXPECT_EQ(dictionary.state(), HyphenationDictionary::State::loading);
    EXPECT_FALSE(dictionary.syllables().syllables("Fenster").has_value());
    ASSERT_TRUE(ready.wait(60000)) << "install hyphen-de";
    ASSERT_EQ(dictionary.state(), HyphenationDictionary::State::loaded);
    EXPECT_EQ(dictionary.syllables().syllables("Fenster"), (std::vector<std::string>{"Fens", "ter"}));
    EXPECT_EQ(dictionary.syllables().syllables("Straßenbahn"), (std::vector<std::string>{"Stra", "ßen", "bahn"}));
    EXPECT_EQ(dictionary.syllables().syllables("Oma"), (std::vector<std::string>{"Oma"}));
}
