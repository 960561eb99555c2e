#pragma once
// Where the audio recorder stands, and why a start failed. Both are values with a text form
// for log lines and error details: idle, noInput, session("QAudio 2"), failed(noInput).
#include <QString>

namespace quendal {

class RecorderFailure {
public:
    enum class Case { session, noInput, formatUnsupported };

    // Configuring or activating the session, or starting capture, threw; `text` is the
    // error's session text ("<domain> <code>").
    static RecorderFailure session(const QString &text) { return RecorderFailure(Case::session, text); }
    // The input reports no usable sample rate.
    static RecorderFailure noInput() { return RecorderFailure(Case::noInput); }
    // No converter from the input's format could be made.
    static RecorderFailure formatUnsupported() { return RecorderFailure(Case::formatUnsupported); }

    Case which() const { return m_case; }
    const QString &sessionText() const { return m_text; }
    QString text() const;

    friend bool operator==(const RecorderFailure &, const RecorderFailure &) = default;

private:
    explicit RecorderFailure(Case c, QString text = {}) : m_case(c), m_text(std::move(text)) {}
    Case m_case;
    QString m_text;
};

class RecorderState {
public:
    enum class Case { failed, idle, requestingPermission, recording, finished, denied };

    RecorderState() = default;
    RecorderState(Case c) : m_case(c) {} // NOLINT: a payload-free case reads as a state
    static RecorderState failed(const RecorderFailure &failure) { return RecorderState(failure); }

    Case which() const { return m_case; }
    bool is(Case c) const { return m_case == c; }
    // Set only for `failed`.
    const RecorderFailure &failure() const { return m_failure; }
    QString text() const;

    friend bool operator==(const RecorderState &, const RecorderState &) = default;

private:
    explicit RecorderState(const RecorderFailure &failure) : m_case(Case::failed), m_failure(failure) {}
    Case m_case = Case::idle;
    RecorderFailure m_failure = RecorderFailure::noInput();
};

} // namespace quendal
