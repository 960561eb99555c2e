/*
 * Paints a voice ribbon from a VoiceRibbonModel. The model's changed signal and the setters only
 * request a repaint through update(); paint() then reads the model anew. It builds one Grid from
 * the item's size and the model's frame slots and hands it to the drawing methods, so that bands,
 * labels, lines and markers share the same horizontal scale. Colours pass through resolve(), which
 * picks the light or dark variant by m_dark and applies the opacity.
 */
#include "app/speech/views/VoiceRibbonCanvas.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include "app/speech/views/SpeechColors.h"
#include "core/visuals/SoundVisuals.h"

namespace quendal {

namespace {

using RibbonGeometry::Grid;
using RibbonGeometry::Point;
using RibbonGeometry::Shape;

QPointF qpoint(Point p) { return {p.x, p.y}; }

void addShape(QPainterPath &path, const Shape &shape)
{
    // Starts a new subpath, so several shapes can share one path without a line joining them, as
    // the two outline edges do.
    path.moveTo(qpoint(shape.start));
    // A segment begins where the one before it ended, so it carries just its end point and, for a
    // curve, a control point.
    for (const auto &segment : shape.segments) {
        if (segment.curve)
            path.quadTo(qpoint(segment.control), qpoint(segment.to));
        else
            path.lineTo(qpoint(segment.to));
    }
}

void drawCentredText(QPainter *painter, const QString &text, const QFont &font, const QColor &color, QPointF centre)
{
    painter->setFont(font);
    painter->setPen(color);
    // An 80 by 40 box around the point lets Qt::AlignCenter do the centring without measuring the
    // text.
    const QRectF box(centre.x() - 40, centre.y() - 20, 80, 40);
    painter->drawText(box, Qt::AlignCenter, text);
}

void fillCircle(QPainter *painter, QPointF centre, double diameter, const QColor &color)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawEllipse(centre, diameter / 2, diameter / 2);
}

} // namespace

VoiceRibbonCanvas::VoiceRibbonCanvas(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    // Areas that paint() leaves untouched have to stay transparent, so that what lies behind the
    // item shows through.
    setOpaquePainting(false);
    setAntialiasing(true);
}

void VoiceRibbonCanvas::setModel(VoiceRibbonModel *model)
{
    if (model == m_model)
        return;
    // Without this the former model would go on requesting repaints of this item.
    disconnect(m_changed);
    m_model = model;
    if (model)
        m_changed = connect(model, &VoiceRibbonModel::changed, this, [this] { update(); });
    emit modelChanged();
    update();
}

void VoiceRibbonCanvas::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit darkChanged();
    update();
}

ThemeColor VoiceRibbonCanvas::runColor(const std::optional<std::string> &phoneClass)
{
    // A run without a phone class gets the faintest grey, one step below that of the consonants.
    if (!phoneClass)
        return speechcolor::gray4;
    const auto visual = SoundVisuals::visual(*phoneClass);
    // Tones colour vowels only; other sounds share one grey, whatever tone their visual carries.
    return isVowel(visual.shape) ? speechcolor::tone(visual.tone) : speechcolor::gray3;
}

QColor VoiceRibbonCanvas::resolve(const ThemeColor &color, double opacity) const
{
    QColor c = color.resolve(m_dark ? ColorScheme::dark : ColorScheme::light);
    // The opacity replaces the alpha of the colour; it is not multiplied with it.
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

void VoiceRibbonCanvas::paint(QPainter *painter)
{
    if (!m_model)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const Grid grid(width(), height(), m_model->frameSlots());
    // The layers go from back to front: the faint template, the user's band at full opacity over
    // it, then the playhead and scrub line, and the markers on top.
    if (const auto &ribbon = m_model->ribbonTemplate())
        drawTemplate(painter, *ribbon, grid);
    drawBand(painter, m_model->userFrames(), grid, 1.0);
    drawOverlays(painter, grid);
    drawMarkers(painter, grid);
}

void VoiceRibbonCanvas::drawBand(QPainter *painter, const std::vector<RibbonFrame> &frames, const Grid &grid,
                                 double opacity) const
{
    painter->setPen(Qt::NoPen);
    for (const auto &run : RibbonGeometry::runs(frames)) {
        QPainterPath path;
        addShape(path, RibbonGeometry::band(frames, run, grid));
        path.closeSubpath();
        painter->fillPath(path, resolve(runColor(run.phoneClass), opacity));
    }
}

void VoiceRibbonCanvas::drawTemplate(QPainter *painter, const RibbonTemplate &ribbon, const Grid &grid) const
{
    // The low opacity keeps the template apart from the user's band, which uses the same run
    // colours at full strength.
    drawBand(painter, ribbon.frames, grid, 0.22);
    if (const auto edges = RibbonGeometry::outline(ribbon.frames, grid)) {
        QPainterPath path;
        addShape(path, edges->first);
        addShape(path, edges->second);
        QPen pen(resolve(palette::ink, 0.55), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setMiterLimit(10);
        // drawPath() also fills with the current brush, which would turn the two open edges into
        // filled areas.
        painter->setBrush(Qt::NoBrush);
        painter->setPen(pen);
        painter->drawPath(path);
    }
    QFont font;
    font.setPixelSize(13);
    font.setBold(true);
    for (const auto &label : ribbon.labels) {
        // Unlike runColor(), this takes the tone without asking whether the sound is a vowel.
        const auto colour = speechcolor::tone(SoundVisuals::visual(label.phoneClass).tone);
        drawCentredText(painter, QString::fromStdString(label.text), font, resolve(colour),
                        {grid.soundCentre(label.frame, label.endFrame), 10});
    }
}

void VoiceRibbonCanvas::drawOverlays(QPainter *painter, const Grid &grid) const
{
    const double h = grid.height;
    // With frames counted from 0, the size is the position just after the last one: after 12
    // frames the dot sits at grid.x(12), the growing end of the live ribbon. Before the first
    // frame no dot is drawn.
    if (m_model->isLive() && !m_model->userFrames().empty())
        fillCircle(painter, {grid.x(static_cast<double>(m_model->userFrames().size())), grid.centreY()}, 10,
                   resolve(palette::ink, 0.8));
    if (const auto frame = m_model->playheadFrame()) {
        // fillCircle() leaves the painter without a pen, so each line sets its own before it is
        // drawn.
        painter->setPen(QPen(resolve(palette::ink, 0.55), 1.5));
        painter->drawLine(QPointF(grid.x(*frame), 18), QPointF(grid.x(*frame), h - 16));
    }
    // Drawn after the playhead, so it stays visible where both stand on the same frame. The knob
    // is centred on the lower end of the line, 14 above the bottom edge.
    if (const auto frame = m_model->scrubFrame()) {
        const QColor accent = resolve(palette::accent);
        painter->setPen(QPen(accent, 2.5));
        painter->drawLine(QPointF(grid.x(*frame), 14), QPointF(grid.x(*frame), h - 14));
        fillCircle(painter, {grid.x(*frame), h - 14}, 14, accent);
    }
}

void VoiceRibbonCanvas::drawMarkers(QPainter *painter, const Grid &grid) const
{
    QFont font;
    font.setPixelSize(14);
    font.setWeight(QFont::Black);
    for (const auto &marker : m_model->markers()) {
        const ThemeColor colour = speechcolor::markerVerdict(marker.verdict);
        const QPointF centre(grid.soundCentre(marker.frame, marker.endFrame), grid.height - 13);
        // The halo of the selected marker goes first, so that it lies behind the symbol and does
        // not tint it.
        if (m_model->selectedMarker() == marker.index)
            fillCircle(painter, centre, 22, resolve(colour, 0.25));
        // The symbol repeats the verdict in a form that does not depend on telling the colours
        // apart.
        const char *symbol = marker.verdict == PhonemeScoring::Verdict::fine       ? "✓"
                             : marker.verdict == PhonemeScoring::Verdict::uncertain ? "?"
                                                                                    : "!";
        drawCentredText(painter, QString::fromUtf8(symbol), font, resolve(colour), centre);
    }
}

} // namespace quendal
