#include "korvex64/graph_picture.h"

#include "core/materials/curves.h"
#include "korvex64/texts.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace korvex64 {
namespace {

// Coordinates far outside the picture are held here, so that no conversion
// to int overflows and the painter meets no absurd coordinates; a line that
// leaves the picture is cut by the picture's edge long before.
constexpr double kLogicalLimit = 1.0e6;

double Clamp(double v)
{
    if (std::isnan(v)) {
        return 0.0;
    }
    return std::clamp(v, -kLogicalLimit, kLogicalLimit);
}

// Halves away from zero, as every rounding of the picture.
int Round(double v)
{
    return static_cast<int>(std::lround(Clamp(v)));
}

struct TextCell {
    int left;
    int top;
    int right;
    int bottom;
};

struct ScaleDrawing {
    QPoint bAxisEnd;
    QPoint hAxisEnd;
    QPoint bArrow[2];
    QPoint hArrow[2];
    TextCell hLabel;  // "H(Oe)", left-aligned
    TextCell bLabel;  // "B(Gs)", left-aligned
    TextCell zero;    // "0", right-aligned
    int hTickFirst;   // H tick labels, centred in (x + hTickLeft, top, x + hTickRight, bottom)
    int hTickStep;
    TextCell hTick;  // left and right relative to x
    int bTickFirst;  // B tick labels, right-aligned in (left, y + top, right, y + bottom)
    int bTickLast;
    int bTickStep;
    TextCell bTick;  // top and bottom relative to y
};

const GraphScale kScales[3] = {
    {5000, 5000, 6000, 6000, 6000, 6000, 40},
    {2000, 15000, 2500, 16000, 2500, 17000, 60},
    {20000, 14000, 24000, 16000, 24000, 16000, 40},
};

const ScaleDrawing kDrawings[3] = {
    // Ferrite.
    {{0, 5450},
     {5250, 0},
     {{-40, 5150}, {40, 5150}},
     {{5050, 50}, {5050, -50}},
     {5050, 500, 7000, 0},
     {60, 5200, 500, 5500},
     {-2000, -60, -20, -310},
     1000,
     1000,
     {-2000, -60, 2000, -310},
     1000,
     5000,
     1000,
     {-2000, -100, -20, 100}},
    // Cast alloy.
    {{0, 15800},
     {2100, 0},
     {{-20, 15300}, {20, 15300}},
     {{2050, 200}, {2050, -200}},
     {2025, 1000, 4000, 200},
     {40, 15800, 300, 15300},
     {-475, -300, 0, -800},
     1000,
     1000,
     {-475, -300, 475, -800},
     5000,
     15000,
     5000,
     {-700, -500, -30, 500}},
    // Rare earth.
    {{0, 15000},
     {21000, 0},
     {{-160, 14400}, {160, 14400}},
     {{20300, 160}, {20300, -160}},
     {20200, 1200, 25000, 0},
     {350, 14400, 2050, 15000},
     {-3800, -200, -20, -800},
     5000,
     5000,
     {-3800, -200, 3800, -800},
     5000,
     10000,
     5000,
     {-1900, -500, -20, 500}},
};

int IndexOf(ScaleClass scale)
{
    return scale == ScaleClass::Ferrite ? 0 : scale == ScaleClass::CastAlloy ? 1 : 2;
}

void Line(QPainter& painter, const GraphMapping& map, double x1, double y1, double x2, double y2)
{
    painter.drawLine(map.ToDevice(x1, y1), map.ToDevice(x2, y2));
}

// A single line of text, vertically centred in the cell. The cells are
// smaller than some fonts, so the text is not clipped to them.
void CellText(QPainter& painter, const GraphMapping& map, const TextCell& cell, Qt::Alignment align,
              const QString& text)
{
    const QRect rect = QRect(map.ToDevice(cell.left, cell.top), map.ToDevice(cell.right, cell.bottom)).normalized();
    painter.drawText(rect, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip), text);
}

// Parameter of the point where the ray from the ellipse's centre through
// (x, y) meets the ellipse.
double RayAngle(double cx, double cy, double rx, double ry, double x, double y)
{
    return std::atan2((y - cy) / ry, (x - cx) / rx);
}

double Wrap(double angle)
{
    const double turn = 2.0 * std::numbers::pi;
    angle = std::fmod(angle, turn);
    return angle < 0.0 ? angle + turn : angle;
}

// The arc of the circle through (H4, M4), (H3, M3), (H2, M2) between the
// rays through (H2, M2) and (H4, M4), on the ellipse of its rounded bounding
// square. It runs counter-clockwise as seen on the picture where that is the
// arc through (H3, M3); where the curve bends the other way (as "24БА210"
// does) the counter-clockwise way round is nearly the whole circle, and the
// arc through (H3, M3) is drawn instead.
void Arc(QPainter& painter, const GraphMapping& map, const korvex::MaterialRecord& rec)
{
    korvex::Circle c;
    korvex::CircleThroughThreePoints(c, rec.H4, rec.M4, rec.H3, rec.M3, rec.H2, rec.M2);
    if (!std::isfinite(c.xc) || !std::isfinite(c.yc) || !std::isfinite(c.radius)) {
        // Three points on one line: the straight pieces are the curve.
        Line(painter, map, rec.H4, rec.M4, rec.H2, rec.M2);
        return;
    }
    const double left = Round(c.xc - c.radius);
    const double top = Round(c.yc + c.radius);
    const double right = Round(c.xc + c.radius);
    const double bottom = Round(c.yc - c.radius);
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    const double rx = (right - left) / 2.0;
    const double ry = (top - bottom) / 2.0;
    if (rx <= 0.0 || ry <= 0.0) {
        Line(painter, map, rec.H4, rec.M4, rec.H2, rec.M2);
        return;
    }
    const double start = RayAngle(cx, cy, rx, ry, rec.H2, rec.M2);
    double sweep = Wrap(RayAngle(cx, cy, rx, ry, rec.H4, rec.M4) - start);
    if (Wrap(RayAngle(cx, cy, rx, ry, rec.H3, rec.M3) - start) > sweep) {
        sweep -= 2.0 * std::numbers::pi;
    }
    // About one point per pixel of the arc's length.
    const QPointF centre = map.ToDeviceF(cx, cy);
    const double radiusPx = std::max(std::abs(map.ToDeviceF(cx + rx, cy).x() - centre.x()),
                                     std::abs(map.ToDeviceF(cx, cy + ry).y() - centre.y()));
    const double pixels = radiusPx * std::abs(sweep);
    const int n = std::clamp(static_cast<int>(pixels), 8, 4000);
    QPolygon points;
    points.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = start + sweep * i / n;
        points << map.ToDevice(cx + rx * std::cos(t), cy + ry * std::sin(t));
    }
    painter.drawPolyline(points);
}

// The B and the H axis, in the painter's pen.
void DrawAxes(QPainter& painter, const GraphMapping& map, const ScaleDrawing& drawing)
{
    Line(painter, map, 0, 0, drawing.bAxisEnd.x(), drawing.bAxisEnd.y());
    Line(painter, map, 0, 0, drawing.hAxisEnd.x(), drawing.hAxisEnd.y());
}

// Grid, axes and arrow heads, in the painter's pen.
void DrawGridAndAxes(QPainter& painter, const GraphMapping& map, const GraphScale& scale, const ScaleDrawing& drawing)
{
    for (int x = 0; x <= scale.xmax; x += 1000) {
        Line(painter, map, x, 0, x, scale.ymax);
    }
    for (int y = 0; y <= scale.ymax; y += 1000) {
        Line(painter, map, 0, y, scale.xmax, y);
    }
    DrawAxes(painter, map, drawing);
    for (const QPoint& p : drawing.bArrow) {
        Line(painter, map, p.x(), p.y(), drawing.bAxisEnd.x(), drawing.bAxisEnd.y());
    }
    for (const QPoint& p : drawing.hArrow) {
        Line(painter, map, p.x(), p.y(), drawing.hAxisEnd.x(), drawing.hAxisEnd.y());
    }
}

// The curve in red, the load line in black and the operating point's lines
// in red dash-dot.
void DrawCurveAndPoint(QPainter& painter, const GraphMapping& map, const GraphScale& scale, const GraphInput& input)
{
    const korvex::MaterialRecord rec = InductionCurve(input);
    painter.setPen(QPen(QColor(255, 0, 0), 1, Qt::SolidLine));
    Line(painter, map, 0, rec.Br, rec.H4, rec.M4);
    Arc(painter, map, rec);
    Line(painter, map, rec.H2, rec.M2, CurveEndX(input), 0);

    // The load line; a point without a slope has none.
    if (const std::optional<QPoint> end = LoadLineEnd(scale, input.H, input.B)) {
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        Line(painter, map, 0, 0, end->x(), end->y());
    }

    if (std::isfinite(input.H) && std::isfinite(input.B)) {
        const int H = Round(input.H);
        const int B = Round(input.B);
        painter.setPen(QPen(QColor(255, 0, 0), 1, Qt::DashDotLine));
        Line(painter, map, 0, B, H, B);
        Line(painter, map, H, B, H, 0);
    }
}

// The axes' names and the scale's numbers, black on an opaque white
// background (the painter keeps that background mode).
void DrawScaleTexts(QPainter& painter, const GraphMapping& map, const GraphScale& scale, const ScaleDrawing& drawing)
{
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    CellText(painter, map, drawing.hLabel, Qt::AlignLeft, Text(TextId::GraphAxisH));
    CellText(painter, map, drawing.bLabel, Qt::AlignLeft, Text(TextId::GraphAxisB));
    CellText(painter, map, drawing.zero, Qt::AlignRight, QStringLiteral("0"));
    for (int x = drawing.hTickFirst; x <= scale.xmax; x += drawing.hTickStep) {
        const TextCell cell{x + drawing.hTick.left, drawing.hTick.top, x + drawing.hTick.right, drawing.hTick.bottom};
        CellText(painter, map, cell, Qt::AlignHCenter, QString::asprintf("%d", x));
    }
    for (int y = drawing.bTickFirst; y <= drawing.bTickLast; y += drawing.bTickStep) {
        const TextCell cell{drawing.bTick.left, y + drawing.bTick.top, drawing.bTick.right, y + drawing.bTick.bottom};
        CellText(painter, map, cell, Qt::AlignRight, QString::asprintf("%d", y));
    }
}

}  // namespace

ScaleClass ScaleClassOf(const korvex::MaterialRecord& record)
{
    if (record.Hc < 5000 && record.Br < 5000) {
        return ScaleClass::Ferrite;
    }
    if (record.Hc < 2000) {
        return ScaleClass::CastAlloy;
    }
    return ScaleClass::RareEarth;
}

const GraphScale& ScaleOf(ScaleClass scale)
{
    return kScales[IndexOf(scale)];
}

GraphMapping::GraphMapping(const GraphScale& scale, QSize size) : m_scale(scale), m_size(size) {}

QPointF GraphMapping::ToDeviceF(double x, double y) const
{
    const double w = m_size.width();
    const double h = m_size.height();
    return {m_scale.originX + Clamp(x) * w / m_scale.extentX, (h - kOriginFromBottom) - Clamp(y) * h / m_scale.extentY};
}

QPoint GraphMapping::ToDevice(double x, double y) const
{
    const QPointF p = ToDeviceF(x, y);
    return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
}

korvex::MaterialRecord InductionCurve(const GraphInput& input)
{
    return korvex::InductionCurveOf(input.record, input.form);
}

int CurveEndX(const GraphInput& input)
{
    if (input.form == korvex::CurveForm::Induction) {
        return input.record.Hc;
    }
    const korvex::MaterialRecord rec = InductionCurve(input);
    const std::int32_t numerator = rec.Hc * rec.M2 - rec.H2 * rec.M2;
    const std::int32_t denominator = rec.M2 - rec.Mc;
    if (denominator == 0) {
        // The line runs parallel to the H axis; no catalogue grade has one.
        return rec.Hc;
    }
    const float quotient = static_cast<float>(numerator) / static_cast<float>(denominator);
    return rec.H2 + Round(quotient);
}

std::optional<QPoint> LoadLineEnd(const GraphScale& scale, float H, float B)
{
    const float xmax = static_cast<float>(scale.xmax);
    const float ymax = static_cast<float>(scale.ymax);
    const float rise = xmax * B;
    const float y = rise / H;
    if (std::isnan(y)) {
        return std::nullopt;
    }
    if (ymax < y) {
        const float run = ymax * H;
        const float x = run / B;
        return QPoint(Round(x), scale.ymax);
    }
    return QPoint(scale.xmax, Round(y));
}

void PaintGraph(QPainter& painter, QSize size, const GraphInput& input)
{
    const int w = size.width();
    const int h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);

    // A white picture with a one-pixel black frame.
    painter.fillRect(QRect(0, 0, w, h), Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, w - 1, h - 1));

    const ScaleClass scaleClass = ScaleClassOf(input.record);
    const GraphScale& scale = ScaleOf(scaleClass);
    const ScaleDrawing& drawing = kDrawings[IndexOf(scaleClass)];
    const GraphMapping map(scale, size);

    const QPen blackPen(Qt::black, 1, Qt::SolidLine);
    painter.setPen(blackPen);
    DrawGridAndAxes(painter, map, scale, drawing);
    DrawScaleTexts(painter, map, scale, drawing);

    // The curve, the load line and the operating point show only inside the
    // plot box: right of the B axis and above the H axis, up to its top and
    // right edges. A rare-earth curve runs on below the H axis and comes back
    // to it, an operating point may lie beyond the box; neither may cross the
    // axes or their labels.
    const QPoint origin = map.ToDevice(0, 0);
    const QPoint corner = map.ToDevice(scale.xmax, scale.ymax);
    painter.setClipRect(QRect(QPoint(origin.x() + 1, corner.y()), QPoint(corner.x(), origin.y() - 1)));
    DrawCurveAndPoint(painter, map, scale, input);
    painter.setClipping(false);
    // The axes once more, over whatever of the curve reached them: at a
    // fractional pixel ratio (a screen of 144 dots per inch) an axis's pixels
    // and the clip's edge need not meet exactly.
    painter.setPen(blackPen);
    DrawAxes(painter, map, drawing);
    painter.restore();
}

}  // namespace korvex64
