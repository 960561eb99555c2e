/*
 * Translates the state of a speaking check into a hint kind, a line of text and an error value.
 * Nothing is stored but the check and the models; the getters work from the current state, and
 * hintChanged tells bindings to read them again whenever the check, its state or the models
 * change.
 */
#include "app/lessons/CheckHintModel.h"

namespace quendal {

CheckHintModel::CheckHintModel(QObject *parent) : QObject(parent)
{
    connect(this, &CheckHintModel::checkChanged, this, &CheckHintModel::hintChanged);
}

void CheckHintModel::setCheck(SpeakCheck *check)
{
    if (m_check == check)
        return;
    disconnect(m_stateConnection);
    m_check = check;
    if (check)
        m_stateConnection = connect(check, &SpeakCheck::stateChanged, this, &CheckHintModel::hintChanged);
    emit checkChanged();
}

void CheckHintModel::setModels(const SpeechModels *models)
{
    // The pointer is kept without ownership, so the models must outlive this object or be replaced
    // here first.
    m_models = models;
    emit hintChanged();
}

CheckHintModel::Kind CheckHintModel::kind() const
{
    switch (state()) {
    case SpeakCheckState::holdHint: return Kind::HoldHint;
    case SpeakCheckState::preparing: return Kind::Preparing;
    // errorFor() decides which of the remaining states are failures, and error() asks it with the
    // same arguments, so kind and error agree.
    default: return errorFor(state(), m_models) ? Kind::Error : Kind::None;
    }
}

QString CheckHintModel::text() const
{
    switch (state()) {
    case SpeakCheckState::holdHint: return holdHintText();
    case SpeakCheckState::preparing: return preparingText();
    default: return {};
    }
}

QVariant CheckHintModel::error() const
{
    const auto found = errorFor(state(), m_models);
    return found ? QVariant::fromValue(*found) : QVariant();
}

} // namespace quendal
