// The picture of the graph window: a material's demagnetization curve in the
// induction form B(H), the load line through the origin and the operating
// point, over a grid with arrowed and labelled axes. H (Oe) runs to the
// right, B (Gs) upwards.
//
// The picture is drawn in logical units (Oe across, Gs up, integers) mapped
// anisotropically onto the pixels: each scale class fixes the logical extent
// of the picture and where the origin lies, so that one picture shows every
// grade of a material group.
#pragma once

#include "core/materials/curves.h"
#include "core/materials/material_record.h"

#include <QPoint>
#include <QPointF>
#include <QSize>

#include <optional>

class QPainter;

namespace korvex64 {

enum class ScaleClass { Ferrite, CastAlloy, RareEarth };

// Ferrite when Hc < 5000 and Br < 5000, else cast alloy when Hc < 2000, else
// rare earth. For every catalogue grade this is the scale of its group.
ScaleClass ScaleClassOf(const korvex::MaterialRecord& record);

struct GraphScale {
    int xmax = 0;  // the plot box, Oe
    int ymax = 0;  // Gs
    int wx = 0;    // extents the axes and labels are placed by
    int wy = 0;
    int extentX = 0;  // logical units across the whole picture
    int extentY = 0;  // logical units up the whole picture
    int originX = 0;  // pixels from the left edge to H = 0
};
const GraphScale& ScaleOf(ScaleClass scale);

// Pixels between the bottom edge and B = 0.
inline constexpr int kOriginFromBottom = 20;

// Logical units to pixels of a picture of `size`: x px = originX + x·w/extentX,
// y px = h − 20 − y·h/extentY, rounded to the nearest pixel.
class GraphMapping {
public:
    GraphMapping(const GraphScale& scale, QSize size);
    [[nodiscard]] QPointF ToDeviceF(double x, double y) const;
    [[nodiscard]] QPoint ToDevice(double x, double y) const;

private:
    GraphScale m_scale;
    QSize m_size;
};

// What a graph shows: the material's eight curve values as the owner handed
// them (Mc is not read), the form they are in, and the operating point.
struct GraphInput {
    korvex::CurveForm form = korvex::CurveForm::Magnetization;
    korvex::MaterialRecord record;
    float H = 0.0f;  // Oe
    float B = 0.0f;  // Gs
};

// The record in the induction form the curve is drawn from
// (korvex::InductionCurveOf).
korvex::MaterialRecord InductionCurve(const GraphInput& input);

// Where the curve's last segment, from (H2, M2), ends on the H axis: Hc for a
// record handed over in the induction form (the radial-gap system's);
// otherwise H2 + the rounded quotient (Hc·M2 − H2·M2) / (M2 − Mc) of the
// converted record, the products and differences in 32-bit integers, the
// quotient in single precision (the crossing of the line through (H2, M2) and
// (Hc, −Hc) with the H axis).
int CurveEndX(const GraphInput& input);

// The far end of the load line from the origin through (H, B): on the top
// edge of the plot box, (ymax·H/B, ymax), when the line is steeper than the
// box's diagonal, else on its right edge, (xmax, xmax·B/H); single precision,
// rounded. None when the slope is not a number, as for a point (0, 0).
std::optional<QPoint> LoadLineEnd(const GraphScale& scale, float H, float B);

// Paints the whole picture into the rectangle (0, 0, size) of `painter`,
// texts in the painter's font.
void PaintGraph(QPainter& painter, QSize size, const GraphInput& input);

}  // namespace korvex64
