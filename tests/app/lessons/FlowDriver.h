#pragma once
// Works a running lesson step (or review step) through to its end as a learner would: every
// card said cleanly, every meaning picked right, every article said, every word recalled.
#include <QObject>

#include "app/lessons/ArticleStepModel.h"
#include "app/lessons/LearnCardsModel.h"
#include "app/lessons/ListenChooseModel.h"
#include "app/lessons/RecallStepModel.h"
#include "tests/app/lessons/StepRig.h"

namespace quendal::testing {

// Answers until the step has ended; `running` says whether it still runs. Returns false for a
// model that is no step.
template <class Running> bool workStep(QObject *step, Running running, bool pickRight = true)
{
    if (auto *cards = qobject_cast<LearnCardsModel *>(step)) {
        while (running()) {
            cards->handleOutcome(cleanTake());
            cards->next();
        }
    } else if (auto *listen = qobject_cast<ListenChooseModel *>(step)) {
        while (running()) {
            const QString right = listen->meaning(listen->word());
            QString pick = right;
            for (const QString &option : listen->options())
                if (!pickRight && option != right)
                    pick = option;
            listen->pick(pick);
            listen->next();
        }
    } else if (auto *article = qobject_cast<ArticleStepModel *>(step)) {
        while (running()) {
            article->handleOutcome(cleanTake(article->article()));
            article->advance();
        }
    } else if (auto *recall = qobject_cast<RecallStepModel *>(step)) {
        while (running()) {
            recall->handleOutcome(cleanTake(recall->article()));
            recall->advance();
        }
    } else {
        return false;
    }
    return true;
}

} // namespace quendal::testing
