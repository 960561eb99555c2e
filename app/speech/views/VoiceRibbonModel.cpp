/*
 * Keeps what the ribbon shows and turns pointer input into frame reports for the host. The setters
 * go through assign, so the shared changed signal fires on real differences alone. Gesture results
 * pass through report to the host's callbacks; the model does not move its own playhead or scrub
 * line, so the host has to set them.
 */
#include "app/speech/views/VoiceRibbonModel.h"

namespace quendal {

namespace {

QVariant valueOf(std::optional<int> v) { return v ? QVariant(*v) : QVariant(); }

// Stores `value` and reports whether it changed.
template <class T> bool assign(T &field, T value)
{
    // Compares whole values, so setting equal frames or markers walks the vectors but causes no
    // redraw.
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

} // namespace

VoiceRibbonModel::VoiceRibbonModel(QObject *parent) : QObject(parent) {}

void VoiceRibbonModel::setTemplate(std::optional<RibbonTemplate> ribbonTemplate)
{
    if (assign(m_template, std::move(ribbonTemplate)))
        emit changed();
}

void VoiceRibbonModel::setUserFrames(std::vector<RibbonFrame> frames)
{
    if (assign(m_userFrames, std::move(frames)))
        emit changed();
}

void VoiceRibbonModel::setMarkers(std::vector<RibbonMarker> markers)
{
    if (assign(m_markers, std::move(markers)))
        emit changed();
}

void VoiceRibbonModel::setSelectedMarker(std::optional<int> index)
{
    if (assign(m_selectedMarker, index))
        emit changed();
}

void VoiceRibbonModel::setPlayheadFrame(std::optional<int> frame)
{
    if (assign(m_playheadFrame, frame))
        emit changed();
}

void VoiceRibbonModel::setLive(bool live)
{
    if (assign(m_isLive, live))
        emit changed();
}

void VoiceRibbonModel::setScrubFrame(std::optional<int> frame)
{
    if (assign(m_scrubFrame, frame))
        emit changed();
}

int VoiceRibbonModel::frameSlots() const
{
    // A missing template counts as zero frames, leaving the learner's frames and the live flag to
    // decide.
    return RibbonGeometry::frameSlots(m_template ? m_template->frames.size() : 0, m_userFrames.size(), m_isLive);
}

QVariant VoiceRibbonModel::selectedMarkerValue() const { return valueOf(m_selectedMarker); }
QVariant VoiceRibbonModel::playheadValue() const { return valueOf(m_playheadFrame); }
QVariant VoiceRibbonModel::scrubValue() const { return valueOf(m_scrubFrame); }

void VoiceRibbonModel::press(double x, double y) { m_gesture.press({x, y}); }

void VoiceRibbonModel::move(double x, double y, double width, double height)
{
    // The grid is built anew for each event, because the slot count can change during a drag.
    report(m_gesture.move({x, y}, RibbonGeometry::Grid(width, height, frameSlots())));
}

void VoiceRibbonModel::release(double x, double y, double width, double height)
{
    report(m_gesture.release({x, y}, RibbonGeometry::Grid(width, height, frameSlots())));
}

void VoiceRibbonModel::cancel() { report(m_gesture.cancel()); }

void VoiceRibbonModel::report(const std::optional<RibbonGesture::Report> &report)
{
    if (!report)
        return;
    // A tap without a frame is dropped, whereas a scrub passes the empty frame on, so the scrub
    // callback must accept it.
    if (report->kind == RibbonGesture::Report::Kind::tap) {
        if (m_onTapFrame && report->frame)
            m_onTapFrame(*report->frame);
    } else if (m_onScrub) {
        m_onScrub(report->frame);
    }
}

} // namespace quendal
