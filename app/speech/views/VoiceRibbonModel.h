#pragma once
// What the voice ribbon shows and how it answers touches: the reference template and the
// learner's frames, the verdict markers, the selected marker, the playhead, the scrub line and
// whether a recording is running; a tap reports a frame to the host, a drag of 6 points or more
// scrubs. VoiceRibbonCanvas draws it, VoiceRibbonView.qml frames it. UI thread only.
#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "app/speech/RibbonTemplate.h"
#include "app/speech/views/RibbonMarker.h"
#include "core/visuals/RibbonGesture.h"

namespace quendal {

class VoiceRibbonModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Integers, or null for none.
    Q_PROPERTY(QVariant selectedMarker READ selectedMarkerValue NOTIFY changed)
    Q_PROPERTY(QVariant playheadFrame READ playheadValue NOTIFY changed)
    Q_PROPERTY(QVariant scrubFrame READ scrubValue NOTIFY changed)
    Q_PROPERTY(bool isLive READ isLive NOTIFY changed)
    Q_PROPERTY(int frameSlots READ frameSlots NOTIFY changed)

public:
    explicit VoiceRibbonModel(QObject *parent = nullptr);

    const std::optional<RibbonTemplate> &ribbonTemplate() const { return m_template; }
    void setTemplate(std::optional<RibbonTemplate> ribbonTemplate);
    const std::vector<RibbonFrame> &userFrames() const { return m_userFrames; }
    void setUserFrames(std::vector<RibbonFrame> frames);
    const std::vector<RibbonMarker> &markers() const { return m_markers; }
    void setMarkers(std::vector<RibbonMarker> markers);
    std::optional<int> selectedMarker() const { return m_selectedMarker; }
    void setSelectedMarker(std::optional<int> index);
    std::optional<int> playheadFrame() const { return m_playheadFrame; }
    void setPlayheadFrame(std::optional<int> frame);
    bool isLive() const { return m_isLive; }
    void setLive(bool live);
    std::optional<int> scrubFrame() const { return m_scrubFrame; }
    void setScrubFrame(std::optional<int> frame);

    void setOnTapFrame(std::function<void(int)> onTapFrame) { m_onTapFrame = std::move(onTapFrame); }
    void setOnScrub(std::function<void(std::optional<int>)> onScrub) { m_onScrub = std::move(onScrub); }

    // The frame slots across the width.
    int frameSlots() const;

    // A touch on a ribbon of the given size, in its own coordinates.
    Q_INVOKABLE void press(double x, double y);
    Q_INVOKABLE void move(double x, double y, double width, double height);
    Q_INVOKABLE void release(double x, double y, double width, double height);
    Q_INVOKABLE void cancel();

signals:
    void changed();

private:
    QVariant selectedMarkerValue() const;
    QVariant playheadValue() const;
    QVariant scrubValue() const;
    void report(const std::optional<RibbonGesture::Report> &report);

    std::optional<RibbonTemplate> m_template;
    std::vector<RibbonFrame> m_userFrames;
    std::vector<RibbonMarker> m_markers;
    std::optional<int> m_selectedMarker;
    std::optional<int> m_playheadFrame;
    bool m_isLive = false;
    std::optional<int> m_scrubFrame;
    std::function<void(int)> m_onTapFrame;
    std::function<void(std::optional<int>)> m_onScrub;
    RibbonGesture m_gesture;
};

} // namespace quendal
