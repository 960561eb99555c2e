#pragma once
// Where the on-device transcriber's recognition assets stand: one state machine.
#include <QString>

namespace quendal {

class TranscriberState {
public:
    enum class Case { downloading, failed, unknown, needsDownload, ready, unsupported };

    // Assets are being installed; `fraction` from 0 to 1.
    static TranscriberState downloading(double fraction);
    static TranscriberState failed(const QString &message);
    // Not asked yet: the first state.
    static TranscriberState unknown() { return TranscriberState(Case::unknown); }
    static TranscriberState needsDownload() { return TranscriberState(Case::needsDownload); }
    static TranscriberState ready() { return TranscriberState(Case::ready); }
    // No recognition for the learning language.
    static TranscriberState unsupported() { return TranscriberState(Case::unsupported); }

    Case which() const { return m_case; }
    bool is(Case c) const { return m_case == c; }
    // downloading's fraction; 0 otherwise.
    double fraction() const { return m_fraction; }
    // failed's message; empty otherwise.
    const QString &message() const { return m_message; }

    friend bool operator==(const TranscriberState &, const TranscriberState &) = default;

private:
    explicit TranscriberState(Case c) : m_case(c) {}

    Case m_case;
    double m_fraction = 0;
    QString m_message;
};

inline TranscriberState TranscriberState::downloading(double fraction)
{
    TranscriberState s(Case::downloading);
    s.m_fraction = fraction < 0 ? 0 : fraction > 1 ? 1 : fraction;
    return s;
}

inline TranscriberState TranscriberState::failed(const QString &message)
{
    TranscriberState s(Case::failed);
    s.m_message = message;
    return s;
}

} // namespace quendal
