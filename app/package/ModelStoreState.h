#pragma once
// Where the language package of the current learning language stands: one state machine.
#include <QString>

#include "app/package/PackageProblem.h"

namespace quendal {

class ModelStoreState {
public:
    enum class Case { checking, needsDownload, downloading, compiling, failed, ready };

    // Not decided yet; the first state, and the state before a retried check.
    static ModelStoreState checking() { return ModelStoreState(Case::checking); }
    // Required files are missing and none is downloading; `bytes` is their total size.
    static ModelStoreState needsDownload(qint64 bytes);
    // A visible download runs; total is at least 1 and received never more than total.
    static ModelStoreState downloading(qint64 received, qint64 total);
    static ModelStoreState compiling() { return ModelStoreState(Case::compiling); }
    static ModelStoreState failed(PackageProblem problem, bool canRetry);
    static ModelStoreState ready() { return ModelStoreState(Case::ready); }

    Case which() const { return m_case; }
    bool is(Case c) const { return m_case == c; }
    // needsDownload's bytes; 0 otherwise.
    qint64 bytes() const { return m_first; }
    // downloading's payload; 0 otherwise.
    qint64 received() const { return m_first; }
    qint64 total() const { return m_second; }
    // failed's payload; offline and false otherwise.
    PackageProblem problem() const { return m_problem; }
    bool canRetry() const { return m_canRetry; }

    // The case name, with the payload and its labels: needsDownload(bytes: 12),
    // downloading(received: 3, total: 9), failed(server(404), canRetry: true).
    QString text() const;

    friend bool operator==(const ModelStoreState &, const ModelStoreState &) = default;

private:
    explicit ModelStoreState(Case c) : m_case(c) {}

    Case m_case;
    qint64 m_first = 0;
    qint64 m_second = 0;
    PackageProblem m_problem = PackageProblem::offline();
    bool m_canRetry = false;
};

} // namespace quendal
