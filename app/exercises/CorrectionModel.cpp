/*
 * Compares a wrong sentence with the right one and turns the two token lists into rows for a view.
 * Either setter recomputes both sides, since a new word in one sentence can change which words of
 * the other are marked.
 */
#include "app/exercises/CorrectionModel.h"

#include "core/spelling/SentenceDiff.h"

namespace quendal {

namespace {

QList<QVariantMap> rowsOf(const std::vector<SentenceDiff::Token> &tokens)
{
    QList<QVariantMap> rows;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        rows.append({{"position", int(i)}, {"text", QString::fromStdString(tokens[i].text)}, {"changed", tokens[i].changed}});
    return rows;
}

} // namespace

CorrectionModel::CorrectionModel(QObject *parent)
    : QObject(parent), m_wrongWords({"position", "text", "changed"}, "position"), m_rightWords({"position", "text", "changed"}, "position")
{
}

void CorrectionModel::setBase(const QString &base)
{
    if (m_base == base)
        return;
    m_base = base;
    update();
    emit baseChanged();
}

void CorrectionModel::setRight(const QString &right)
{
    if (m_right == right)
        return;
    m_right = right;
    update();
    emit rightChanged();
}

void CorrectionModel::update()
{
    // The base goes in as the expected side and the right sentence as the spoken one, so
    // `expected` fills the wrong row.
    const SentenceDiff::Comparison diff = SentenceDiff::compare(m_base.toStdString(), m_right.toStdString());
    m_wrongWords.setRows(rowsOf(diff.expected));
    m_rightWords.setRows(rowsOf(diff.spoken));
}

} // namespace quendal
