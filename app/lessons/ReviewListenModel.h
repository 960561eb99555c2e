#pragma once
// The listening part of a review block: each due word is played in a random order and the
// learner picks its meaning beside the meanings of up to two words drawn from every lesson of
// the vocabulary (never the word itself, whatever its capitals). Each pick is reported once
// through `onResult`; `done` after the last word. UI thread only.
#include <functional>

#include <QtQml/qqmlregistration.h>

#include "app/lessons/ListenChooseModel.h"

namespace quendal {

class ReviewListenModel final : public quendal::ListenChooseModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A review block makes its listening step.")

public:
    using OnResult = std::function<void(const QString &word, bool correct)>;

    ReviewListenModel(LessonStepServices services, QStringList words, OnResult onResult, std::function<void()> done,
                      QObject *parent = nullptr);

protected:
    QStringList distractorPool(const QString &current) const override;
    void answered(const QString &word, bool correct) override;

private:
    OnResult m_onResult;
};

} // namespace quendal
