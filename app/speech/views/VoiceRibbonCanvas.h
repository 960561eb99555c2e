#pragma once
// Draws the voice ribbon of a VoiceRibbonModel: the template's band, outline and labels, the
// learner's band, the growing end while live, the playhead, the scrub line and the markers, in
// that order, on a transparent ground. Redrawn whenever the model changes.
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "app/ui/ThemeColor.h"
#include "app/speech/views/VoiceRibbonModel.h"
#include "core/visuals/RibbonGeometry.h"

class QPainter;

namespace quendal {

class VoiceRibbonCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendal::VoiceRibbonModel *model READ model WRITE setModel NOTIFY modelChanged)
    // The appearance the colours are resolved for.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)

public:
    explicit VoiceRibbonCanvas(QQuickItem *parent = nullptr);

    VoiceRibbonModel *model() const { return m_model; }
    void setModel(VoiceRibbonModel *model);
    bool dark() const { return m_dark; }
    void setDark(bool dark);

    void paint(QPainter *painter) override;

    // The colour of a run's phone class: grey when absent, the tone's colour for a vowel, a
    // lighter grey for any other sound.
    static ThemeColor runColor(const std::optional<std::string> &phoneClass);

signals:
    void modelChanged();
    void darkChanged();

private:
    QColor resolve(const ThemeColor &color, double opacity = 1) const;
    void drawBand(QPainter *painter, const std::vector<RibbonFrame> &frames, const RibbonGeometry::Grid &grid,
                  double opacity) const;
    void drawTemplate(QPainter *painter, const RibbonTemplate &ribbon, const RibbonGeometry::Grid &grid) const;
    void drawOverlays(QPainter *painter, const RibbonGeometry::Grid &grid) const;
    void drawMarkers(QPainter *painter, const RibbonGeometry::Grid &grid) const;

    QPointer<VoiceRibbonModel> m_model;
    QMetaObject::Connection m_changed;
    bool m_dark = false;
};

} // namespace quendal
