#pragma once
// The decisions of SetupView: the introduction, whether the speech-recognition part shows, and
// the work done each time the block is shown: the package check is let finish, then (unless
// only the package is wanted) the transcriber's state is found out and missing speech assets are
// installed without a tap. SetupView.qml lays it out. UI thread only.
#include <functional>

#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/package/views/ReadinessViewModel.h"

namespace quendal {

class SetupModel : public quendal::ReadinessViewModel {
    Q_OBJECT
    QML_ELEMENT

    // --- Inputs: readiness (ReadinessViewModel), and
    Q_PROPERTY(bool intro READ intro WRITE setIntro NOTIFY changed FINAL)
    // Leave out the speech-recognition part and its automatic download.
    Q_PROPERTY(bool packageOnly READ packageOnly WRITE setPackageOnly NOTIFY changed FINAL)

    // --- Outputs
    Q_PROPERTY(QString introText READ introText CONSTANT FINAL)
    Q_PROPERTY(bool showsSpeech READ showsSpeech NOTIFY changed FINAL)

public:
    using Done = std::function<void()>;

    explicit SetupModel(QObject *parent = nullptr);

    bool intro() const { return m_intro; }
    void setIntro(bool value);
    bool packageOnly() const { return m_packageOnly; }
    void setPackageOnly(bool value);

    static QString introText();
    bool showsSpeech() const;

    // The block was shown: the work above, run to its end even when the block goes; `done`
    // runs when its last wait has ended.
    void appear(Done done);
    Q_INVOKABLE void appear() { appear({}); }

private:
    bool m_intro = false;
    bool m_packageOnly = false;
};

} // namespace quendal
