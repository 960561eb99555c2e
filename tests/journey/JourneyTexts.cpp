// The journey's legs through a unit's texts: the listening text heard and the reading text read,
// then their questions answered.
#include <QQuickItem>

#include "app/exercises/ListeningModel.h"
#include "app/exercises/ReadingModel.h"
#include "tests/journey/Journey.h"

namespace quendal::testing {

void Journey::answerTextQuestions(TextExercise &exercise, const QString &prefix)
{
    const int questions = exercise.questionCount();
    ASSERT_GT(questions, 0) << text(prefix) << ": no questions";
    for (int number = 0; number < questions; ++number) {
        ASSERT_TRUE(waitUntil([&] { return exercise.question() == number && !exercise.picked(); }, 15000))
            << text(prefix) << " question " << number;
        ASSERT_NE(shown(prefix + QStringLiteral(".answer.0")), nullptr) << text(prefix) << " question " << number;
        EXPECT_FALSE(exercise.questionText().isEmpty());
        // The learner scrolls down past the text to the question (the page grows by the card
        // only once it is laid out) and taps the first choice; the judged options then show
        // which one was right, exactly one.
        const QString first = prefix + QStringLiteral(".answer.0");
        if (number == 0)
            snap(prefix + "-question"); // a snap lays the page out at other widths: before the scroll
        ASSERT_TRUE(waitUntil([&] {
            scrollTo(first);
            const QQuickItem *answer = shown(first, 0);
            return answer && QRectF(0, 0, window->width(), window->height())
                                 .contains(answer->mapToScene(QPointF(answer->width() / 2, answer->height() / 2)));
        })) << text(first) << " never scrolled into the window";
        tap(prefix + QStringLiteral(".answer.0"));
        ASSERT_TRUE(waitUntil([&] { return exercise.picked(); }, 5000));
        int rightOptions = 0;
        for (int option = 0; option < exercise.options()->count(); ++option)
            rightOptions += exercise.answerState(option) == QLatin1String("right") ? 1 : 0;
        EXPECT_EQ(rightOptions, 1) << text(prefix) << " question " << number;
        if (number == 0)
            snap(prefix + "-answered");
        ASSERT_TRUE(waitUntil([&] { return exercise.answerDone(); }, 15000));
        if (exercise.question() == number && !exercise.complete())
            exercise.next();
    }
    ASSERT_TRUE(waitUntil([&] { return exercise.complete(); }, 15000)) << text(prefix) << " never completed";
    seen << prefix + QStringLiteral(": ") + exercise.resultLine();
    snap(prefix + "-result");
    ASSERT_NE(shown(prefix + QStringLiteral(".next")), nullptr);
    tap(prefix + QStringLiteral(".next"));
}

void Journey::walkListening(QPointer<ListeningModel> listening)
{
    ASSERT_TRUE(listening);
    ASSERT_GT(listening->sentences()->count(), 0) << "the listening text did not load";
    seen << QStringLiteral("listening: ") + listening->title();
    ASSERT_NE(shown(QStringLiteral("listening.header")), nullptr);
    snap("listening");
    // The whole text is heard; "To the questions" then arms.
    ASSERT_TRUE(waitUntil([&] { return listening && listening->questionsArmed(); }, 120000))
        << "the listening text was never heard to its end";
    if (!listening->listened())
        tap(QStringLiteral("listening.next"));
    ASSERT_TRUE(waitUntil([&] { return listening && listening->listened(); }, 15000));
    answerTextQuestions(*listening, QStringLiteral("listening"));
}

void Journey::walkReading(QPointer<ReadingModel> reading)
{
    ASSERT_TRUE(reading);
    ASSERT_GT(reading->sentences()->count(), 0) << "the reading text did not load";
    seen << QStringLiteral("reading: ") + reading->title();
    ASSERT_NE(shown(QStringLiteral("reading.text")), nullptr);
    snap("reading");
    tap(QStringLiteral("reading.next"));
    ASSERT_TRUE(waitUntil([&] { return reading && reading->showQuestions(); }, 15000));
    answerTextQuestions(*reading, QStringLiteral("reading"));
}

} // namespace quendal::testing
