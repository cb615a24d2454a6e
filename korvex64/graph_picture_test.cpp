#include "korvex64/graph_picture.h"

#include "core/assemblies/assembly.h"
#include "core/assemblies/assembly_run.h"
#include "core/assemblies/assembly_test_util.h"
#include "core/assemblies/radial_gap.h"
#include "core/materials/curves.h"
#include "core/materials/material_catalogue.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>

namespace korvex64 {
namespace {

constexpr korvex::CurveForm kMagnetization = korvex::CurveForm::Magnetization;
constexpr korvex::CurveForm kInduction = korvex::CurveForm::Induction;

using korvex::testing_util::Catalogue;

korvex::MaterialRecord Grade(int index)
{
    korvex::MaterialRecord r;
    Catalogue().GetMaterialParams(index, r);
    return r;
}

TEST(GraphScale, FollowsHcAndBr)
{
    EXPECT_EQ(ScaleClassOf(Grade(0)), ScaleClass::CastAlloy) << "Br 5000 is not below 5000";
    EXPECT_EQ(ScaleClassOf(Grade(23)), ScaleClass::RareEarth);
    EXPECT_EQ(ScaleClassOf(Grade(36)), ScaleClass::Ferrite);
    korvex::MaterialRecord r;
    r.Hc = 4999;
    r.Br = 4999;
    EXPECT_EQ(ScaleClassOf(r), ScaleClass::Ferrite);
    r.Hc = 1999;
    r.Br = 5000;
    EXPECT_EQ(ScaleClassOf(r), ScaleClass::CastAlloy);
    r.Hc = 2000;
    EXPECT_EQ(ScaleClassOf(r), ScaleClass::RareEarth);
    for (int i = 0; i < korvex::MaterialCatalogue::kCount; ++i) {
        const ScaleClass expected = i < korvex::MaterialCatalogue::kFirstRareEarth ? ScaleClass::CastAlloy
                                    : i < korvex::MaterialCatalogue::kFirstFerrite ? ScaleClass::RareEarth
                                                                                   : ScaleClass::Ferrite;
        EXPECT_EQ(ScaleClassOf(Grade(i)), expected) << "grade " << i;
    }
}

TEST(GraphCurve, LastSegmentEndsOnTheHAxis)
{
    // H2 + round((Hc·M2 − H2·M2) / (M2 + Hc)) of the induction record,
    // halves away from zero: 396 + 100.72, 15708 − 5628.99, 2702 − 406.72.
    EXPECT_EQ(CurveEndX({kMagnetization, Grade(0), 0, 0}), 497);
    EXPECT_EQ(CurveEndX({kMagnetization, Grade(23), 0, 0}), 10079);
    EXPECT_EQ(CurveEndX({kMagnetization, Grade(36), 0, 0}), 2295);
    korvex::MaterialRecord converted = Grade(0);
    korvex::ConvertCurveToB(converted);
    EXPECT_EQ(CurveEndX({kInduction, converted, 0, 0}), 530) << "the radial-gap system's record ends at Hc";
}

TEST(GraphLoadLine, LeavesThePlotBoxThroughTheTopOrTheRightEdge)
{
    const GraphScale& ferrite = ScaleOf(ScaleClass::Ferrite);
    EXPECT_EQ(LoadLineEnd(ferrite, 1000, 2000), QPoint(2500, 5000));
    EXPECT_EQ(LoadLineEnd(ferrite, 2000, 1000), QPoint(5000, 2500));
    EXPECT_EQ(LoadLineEnd(ferrite, 1000, 1000), QPoint(5000, 5000)) << "the diagonal ends on the right edge";
    EXPECT_EQ(LoadLineEnd(ferrite, 3, 2), QPoint(5000, 3333));
    EXPECT_EQ(LoadLineEnd(ferrite, 0, 100), QPoint(0, 5000)) << "a vertical line";
    EXPECT_EQ(LoadLineEnd(ferrite, 0, 0), std::nullopt) << "no slope, no line";
    EXPECT_EQ(LoadLineEnd(ScaleOf(ScaleClass::CastAlloy), 400, 4000), QPoint(1500, 15000));
    EXPECT_EQ(LoadLineEnd(ScaleOf(ScaleClass::RareEarth), 8000, 4000), QPoint(20000, 10000));
}

class GraphPixels : public ::testing::Test {
protected:
    QImage Render(const GraphInput& input)
    {
        QImage image(kSize, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        PaintGraph(painter, kSize, input);
        painter.end();
        map.emplace(ScaleOf(ScaleClassOf(input.record)), kSize);
        return image;
    }
    // A pixel of `colour` within `radius` pixels of logical (x, y).
    bool Near(const QImage& image, double x, double y, QRgb colour, int radius = 1) const
    {
        const QPoint p = map->ToDevice(x, y);
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                if (image.rect().contains(q) && (image.pixel(q) & 0xFFFFFFu) == (colour & 0xFFFFFFu)) {
                    return true;
                }
            }
        }
        return false;
    }
    bool RedNear(const QImage& image, double x, double y, int radius = 1) const
    {
        return Near(image, x, y, qRgb(255, 0, 0), radius);
    }
    bool BlackNear(const QImage& image, double x, double y, int radius = 1) const
    {
        return Near(image, x, y, qRgb(0, 0, 0), radius);
    }

    static constexpr QSize kSize{646, 430};
    std::optional<GraphMapping> map;
};

TEST_F(GraphPixels, WhitePictureFramedInBlackWithTheGridInBlack)
{
    const QImage image = Render({kMagnetization, Grade(36), 1000, 2000});
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFFu, 0u);
    EXPECT_EQ(image.pixel(kSize.width() - 1, kSize.height() - 1) & 0xFFFFFFu, 0u);
    EXPECT_EQ(image.pixel(kSize.width() - 3, 3) & 0xFFFFFFu, 0xFFFFFFu);
    // Ferrite: origin 40 px from the left, 20 px above the bottom.
    EXPECT_EQ(map->ToDevice(0, 0), QPoint(40, kSize.height() - 20));
    EXPECT_TRUE(BlackNear(image, 4000, 4500, 0)) << "a vertical grid line";
    EXPECT_TRUE(BlackNear(image, 4500, 3000, 0)) << "a horizontal grid line";
    EXPECT_TRUE(BlackNear(image, 0, 5400, 0)) << "the B axis runs past the grid";
    EXPECT_FALSE(BlackNear(image, 4500, 5400, 0));
}

TEST_F(GraphPixels, CurveAndOperatingPointAreRed)
{
    // Type 3 with grade 0: the operating point on the arc, about (92, 4481).
    korvex::AssemblyParams params;
    params.delta = 0.1f;
    params.a = params.h1 = params.h11 = 2.0f;
    korvex::AssemblyResults results;
    korvex::MaterialRecord record;
    ASSERT_TRUE(
        korvex::CalculateAssembly(korvex::AssemblyType::FacingMagnets, params, Catalogue(), 0, record, results));
    const QImage image = Render({kMagnetization, record, results.H_pm, results.B_pm});

    korvex::MaterialRecord b = record;
    korvex::ConvertCurveToB(b);
    EXPECT_TRUE(RedNear(image, 0, b.Br)) << "the curve starts at (0, Br)";
    EXPECT_TRUE(RedNear(image, b.H4 / 2.0, (b.Br + b.M4) / 2.0)) << "first segment";
    EXPECT_TRUE(RedNear(image, b.H3, b.M3)) << "the arc";
    EXPECT_TRUE(RedNear(image, (b.H2 + 497) / 2.0, b.M2 / 2.0)) << "last segment";
    EXPECT_TRUE(RedNear(image, results.H_pm, results.B_pm));
    EXPECT_TRUE(RedNear(image, results.H_pm, results.B_pm / 2.0, 2)) << "the dash-dot line down to the H axis";
    EXPECT_TRUE(RedNear(image, results.H_pm / 2.0, results.B_pm, 2)) << "the dash-dot line across to the B axis";
    EXPECT_FALSE(RedNear(image, 1500, 8000, 3));
    // The load line is black and steep: it ends on the top edge.
    const QPoint end = *LoadLineEnd(ScaleOf(ScaleClass::CastAlloy), results.H_pm, results.B_pm);
    EXPECT_EQ(end.y(), 15000);
    EXPECT_TRUE(BlackNear(image, end.x() * 0.75, 15000 * 0.75));
}

TEST_F(GraphPixels, TheLastSegmentEndsOnTheHAxisAtItsCrossing)
{
    // For a 4πM record (types 1 to 9) at 497 for grade 0, where the line
    // towards (Hc, −Hc) crosses; for one handed over in the induction form
    // (type 10) at Hc = 530. 33 Oe are 8 pixels apart here.
    korvex::MaterialRecord b = Grade(0);
    korvex::ConvertCurveToB(b);
    const auto along = [&](double x0, double t) { return QPointF(b.H2 + (x0 - b.H2) * t, b.M2 * (1.0 - t)); };
    const QImage type1 = Render({kMagnetization, Grade(0), 50, 4000});
    EXPECT_TRUE(RedNear(type1, along(497, 0.95).x(), along(497, 0.95).y()));
    EXPECT_FALSE(RedNear(type1, along(530, 0.95).x(), along(530, 0.95).y(), 0));
    const QImage type10 = Render({kInduction, b, 50, 4000});
    EXPECT_TRUE(RedNear(type10, along(530, 0.95).x(), along(530, 0.95).y()));
    EXPECT_FALSE(RedNear(type10, along(497, 0.95).x(), along(497, 0.95).y(), 0));
}

TEST_F(GraphPixels, LoadLineEndsOnTheTopEdgeWhenSteepAndOnTheRightEdgeWhenFlat)
{
    const QImage steep = Render({kMagnetization, Grade(36), 1000, 2000});  // ends at (2500, 5000)
    EXPECT_TRUE(BlackNear(steep, 1125, 2250));
    EXPECT_TRUE(BlackNear(steep, 2250, 4500));
    EXPECT_FALSE(BlackNear(steep, 2750, 5500, 2)) << "nothing above the plot box";

    const QImage flat = Render({kMagnetization, Grade(36), 2000, 1000});  // ends at (5000, 2500)
    EXPECT_TRUE(BlackNear(flat, 2250, 1125));
    EXPECT_TRUE(BlackNear(flat, 4500, 2250));
    EXPECT_FALSE(BlackNear(flat, 5500, 2750, 2)) << "nothing right of the plot box";
}

TEST_F(GraphPixels, AnArcThatBendsTheOtherWayIsDrawnThroughItsMiddlePoint)
{
    // "24БА210" in the induction form: (2388, 962), (2463, 737), (2538, 562)
    // lie on a circle round (4863, 1662); counter-clockwise from the third
    // point to the first runs nearly round the whole circle.
    const QImage image = Render({kMagnetization, Grade(48), 2000, 800});
    EXPECT_TRUE(RedNear(image, 2463, 737));
    EXPECT_FALSE(RedNear(image, 4863, 1662 + 2572, 3)) << "top of the circle";
    EXPECT_FALSE(RedNear(image, 4863 - 2572, 1662, 3)) << "left of the circle";
}

TEST_F(GraphPixels, AnOperatingPointOfZeroDrawsNoLoadLine)
{
    const QImage zero = Render({kInduction, Grade(36), 0, 0});
    const QImage reference = Render({kInduction, Grade(36), 0, 0.5f});  // a vertical line up the B axis
    EXPECT_TRUE(BlackNear(reference, 0, 5000));
    // Everything but the B axis region is alike.
    QImage a = zero.copy(QRect(60, 0, kSize.width() - 60, kSize.height()));
    QImage b = reference.copy(QRect(60, 0, kSize.width() - 60, kSize.height()));
    EXPECT_EQ(a, b);
}

// ------------------------------------------------------------ the plot box

// Every grade of the catalogue through one assembly type's calculation, and
// operating points no calculation gives, on screens of 1, 1.5 and 2 pixels
// per logical pixel: whatever the curve, the load line and the operating
// point's lines do beyond the plot box (the rare-earth curves, КС37's with
// type 1 among them, run on below the H axis, through the "10000" label, and
// back up to the axis), outside the box the picture is the same frame, grid,
// axes and labels.
struct PlotBoxCase {
    const char* name;
    korvex::AssemblyType type;
    korvex::AssemblyParams params;
};

void PrintTo(const PlotBoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class GraphOutsideThePlotBox : public GraphPixels {
protected:
    static bool IsBlack(QRgb pixel) { return (pixel & 0xFFFFFFu) == 0; }
    static bool IsRed(QRgb pixel) { return (pixel & 0xFFFFFFu) == (qRgb(255, 0, 0) & 0xFFFFFFu); }

    // The first and the last pixel of the black line that crosses the
    // picture's row (or column) `across` within a few pixels of `near`.
    static std::pair<int, int> LineAt(const QImage& image, int across, int near, bool vertical)
    {
        const auto black = [&](int along) {
            return IsBlack(vertical ? image.pixel(along, across) : image.pixel(across, along));
        };
        int first = near - 4;
        while (first < near + 4 && !black(first)) {
            ++first;
        }
        int last = first;
        while (black(last + 1)) {
            ++last;
        }
        return {first, last};
    }
    // The plot box as `reference` (a picture at `ratio` pixels per logical
    // pixel) draws it: between the axes' lines, up to and with the top and
    // right edges' lines.
    QRect PlotBox(const QImage& reference, const GraphScale& scale, double ratio) const
    {
        const auto at = [&](double x, double y) {
            const QPointF p = map->ToDeviceF(x, y) * ratio;
            return QPoint(static_cast<int>(p.x()), static_cast<int>(p.y()));
        };
        // Between grid lines: at 500 on either axis.
        const QPoint origin = at(0, 0);
        const QPoint corner = at(scale.xmax, scale.ymax);
        const int row = at(0, 500).y();
        const int column = at(500, 0).x();
        const int left = LineAt(reference, row, origin.x(), true).second + 1;
        const int right = LineAt(reference, row, corner.x(), true).second;
        const int top = LineAt(reference, column, corner.y(), false).first;
        const int bottom = LineAt(reference, column, origin.y(), false).first - 1;
        return {QPoint(left, top), QPoint(right, bottom)};
    }
    // The pixels of `image` outside `box` that differ from `reference`'s
    // or are red; the first of them in `first`.
    static int StraysOutside(const QImage& image, const QImage& reference, const QRect& box, QPoint& first)
    {
        int strays = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* shown = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            const auto* plain = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (box.contains(x, y) || (!IsRed(shown[x]) && shown[x] == plain[x])) {
                    continue;
                }
                if (strays++ == 0) {
                    first = QPoint(x, y);
                }
            }
        }
        return strays;
    }
    QImage RenderAt(const GraphInput& input, double ratio)
    {
        QImage image(kSize * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::gray);
        QPainter painter(&image);
        PaintGraph(painter, kSize, input);
        painter.end();
        map.emplace(ScaleOf(ScaleClassOf(input.record)), kSize);
        return image;
    }
    void ExpectInsideThePlotBox(const GraphInput& input, double ratio)
    {
        const QImage image = RenderAt(input, ratio);
        // No load line, and the operating point's lines shrunk to the origin.
        const QImage reference = RenderAt({input.form, input.record, 0.0f, 0.0f}, ratio);
        const QRect box = PlotBox(reference, ScaleOf(ScaleClassOf(input.record)), ratio);
        QPoint first;
        EXPECT_EQ(StraysOutside(image, reference, box, first), 0)
            << "operating point (" << input.H << ", " << input.B << ") at " << ratio << " pixels a pixel, first at ("
            << first.x() << ", " << first.y() << ") outside (" << box.left() << ", " << box.top() << ") - ("
            << box.right() << ", " << box.bottom() << ")";
    }

    static constexpr double kRatios[] = {1.0, 1.5, 2.0};
};

class GraphPlotBox : public GraphOutsideThePlotBox, public ::testing::WithParamInterface<PlotBoxCase> {};

TEST_P(GraphPlotBox, CurveLoadLineAndOperatingPointStayInsideThePlotBox)
{
    const PlotBoxCase& c = GetParam();
    int drawn = 0;
    for (int grade = 0; grade < korvex::MaterialCatalogue::kCount; ++grade) {
        korvex::AssemblyParams params = c.params;
        korvex::MaterialRecord record;
        korvex::AssemblyResults results;
        const korvex::AssemblyRunResult run =
            korvex::RunAssemblyCalculation(c.type, params, Catalogue(), grade, record, results);
        if (!run.complete()) {
            continue;
        }
        ++drawn;
        SCOPED_TRACE(testing::Message() << "grade " << grade);
        for (const double ratio : kRatios) {
            ExpectInsideThePlotBox({run.curveForm, record, results.H_pm, results.B_pm}, ratio);
        }
    }
    EXPECT_GT(drawn, korvex::MaterialCatalogue::kCount / 2) << "most grades have an operating point";
}

INSTANTIATE_TEST_SUITE_P(Types, GraphPlotBox,
                         ::testing::Values(PlotBoxCase{"Type1",
                                                       korvex::AssemblyType::MagnetBetweenLegs,
                                                       {.delta = 1.0f,
                                                        .a = 1.0f,
                                                        .b = 5.0f,
                                                        .c = 3.0f,
                                                        .h1 = 1.0f,
                                                        .h11 = 1.0f,
                                                        .h2 = 1.0f,
                                                        .h22 = 1.0f,
                                                        .h3 = 2.0f,
                                                        .h33 = 1.0f}},
                                           PlotBoxCase{"Type3", korvex::AssemblyType::FacingMagnets,
                                                       korvex::testing_util::kFacingMagnetsExample},
                                           PlotBoxCase{"Type10", korvex::AssemblyType::RadialGap,
                                                       korvex::testing_util::kRadialGapExample}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphOutsideThePlotBox, OperatingPointsBeyondTheBoxDrawNothingOutsideIt)
{
    // КС37 (rare-earth scale) and grade 36 (ferrite scale).
    struct Point {
        int grade;
        float H;
        float B;
    };
    for (const Point& p : {Point{23, 30000.0f, 20000.0f}, Point{23, -3000.0f, -2000.0f}, Point{23, 2.0e9f, 1.0e9f},
                           Point{36, 9000.0f, 1000.0f}, Point{36, 1000.0f, 9000.0f}}) {
        SCOPED_TRACE(testing::Message() << "grade " << p.grade);
        for (const double ratio : kRatios) {
            ExpectInsideThePlotBox({kMagnetization, Grade(p.grade), p.H, p.B}, ratio);
        }
    }
}

}  // namespace
}  // namespace korvex64
