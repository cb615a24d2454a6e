#include "core/materials/curves.h"

#include "core/materials/material_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace korvex {
namespace {

const MaterialRecord kYund4{530, 396, 2000, 277, 3200, 88, 4600, 5000, 0};

MaterialRecord Grade(int index)
{
    MaterialCatalogue catalogue;
    catalogue.LoadBuiltinMaterials();
    return catalogue.records()[index];
}

TEST(CircleTest, ThroughThreePoints)
{
    Circle c;
    CircleThroughThreePoints(c, 0, 0, 2, 0, 0, 2);
    EXPECT_DOUBLE_EQ(c.xc, 1.0);
    EXPECT_DOUBLE_EQ(c.yc, 1.0);
    EXPECT_DOUBLE_EQ(c.radius, std::sqrt(2.0));
}

// Points where the order of the centre sum's terms shows in its last bits:
// each case holds the bits of the documented order, (s1*b2 + s2*b3 + s3*b1) -
// (s1*b3 + s2*b1 + s3*b2), and every other order of the same terms rounds
// to other bits. On small integers every order is exact and alike.
struct CentreSumCase {
    double a1, a2, a3, b1, b2, b3;
    double documented;
};

TEST(CircleTest, CentreSumKeepsItsOrderOfEvaluation)
{
    const CentreSumCase cases[] = {
        {2.33, 7.17, 8.07, 6.13, 3.88, 4.27, 0x1.7949d495182cp+5},
        // Three points of a 4*pi*M curve in tenths of an oersted and a gauss.
        {147.5, 289.6, 583.3, 6772.1, 5649.0, 5047.7, 0x1.516316fc72ap+30},
    };
    for (const CentreSumCase& c : cases) {
        const double sum = CircleCentreSum(c.a1, c.a2, c.a3, c.b1, c.b2, c.b3);
        EXPECT_EQ(sum, c.documented) << c.a1 << ": " << std::hexfloat << sum << " in place of " << c.documented;
        const double s1 = c.a1 * c.a1 + c.b1 * c.b1;
        const double s2 = c.a2 * c.a2 + c.b2 * c.b2;
        const double s3 = c.a3 * c.a3 + c.b3 * c.b3;
        const struct {
            const char* order;
            double value;
        } others[] = {
            {"factored", s1 * (c.b2 - c.b3) + s2 * (c.b3 - c.b1) + s3 * (c.b1 - c.b2)},
            {"paired by s", (s1 * c.b2 - s1 * c.b3) + (s2 * c.b3 - s2 * c.b1) + (s3 * c.b1 - s3 * c.b2)},
            {"from the third term", (s3 * c.b1 + s2 * c.b3 + s1 * c.b2) - (s3 * c.b2 + s2 * c.b1 + s1 * c.b3)},
            {"fused",
             std::fma(s3, c.b1, std::fma(s2, c.b3, s1 * c.b2)) - std::fma(s3, c.b2, std::fma(s2, c.b1, s1 * c.b3))},
        };
        for (const auto& other : others) {
            EXPECT_NE(other.value, c.documented) << c.a1 << ", " << other.order << ": the case cannot tell it apart";
            EXPECT_NEAR(other.value, c.documented, std::fabs(c.documented) * 1e-12) << c.a1 << ", " << other.order;
        }
    }
}

TEST(ConvertCurveToBTest, SubtractsHFromEveryMagnetization)
{
    MaterialRecord r = kYund4;
    ConvertCurveToB(r);
    EXPECT_EQ(r, (MaterialRecord{530, 396, 1604, 277, 2923, 88, 4512, 5000, -530}));
}

struct CurvePoint {
    float H;
    float expected;  // bit-exact
};

void PrintTo(const CurvePoint& p, std::ostream* os)
{
    *os << "H=" << p.H;
}

class MagnetCurveBTest : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(MagnetCurveBTest, Yund4InductionForm)
{
    MaterialRecord r = kYund4;
    ConvertCurveToB(r);
    EXPECT_EQ(MagnetCurveB(r, GetParam().H), GetParam().expected) << "H = " << GetParam().H;
}

INSTANTIATE_TEST_SUITE_P(Pieces, MagnetCurveBTest,
                         ::testing::Values(CurvePoint{0.0f, 5000.0f},    // remanence
                                           CurvePoint{88.0f, 4512.0f},   // end of first segment
                                           CurvePoint{530.0f, -530.0f},  // Mc = -Hc
                                           CurvePoint{50.5f, 0x1.26ff46p+12f},
                                           CurvePoint{150.0f, 0x1.f8609p+11f},  // arc
                                           CurvePoint{277.0f, 2923.0f},         // arc through H3
                                           CurvePoint{300.0f, 0x1.50e5dcp+11f}, CurvePoint{450.0f, 0x1.7403d2p+9f}));

TEST(MagnetCurveBFarSideTest, UpperHalfEvenWhereTheArcBendsDown)
{
    // The middle points of 24БА210 lie below their circle's centre, so the
    // upper half is the far side: 2587 Gs at H3 instead of the 737 of the point.
    MaterialRecord r = Grade(48);
    ConvertCurveToB(r);
    EXPECT_EQ(MagnetCurveB(r, 2463.0f), 2587.0f);
}

class SteelCurveBTest : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(SteelCurveBTest, Table)
{
    EXPECT_EQ(SteelCurveB(GetParam().H), GetParam().expected) << "H = " << GetParam().H;
}

INSTANTIATE_TEST_SUITE_P(Pieces, SteelCurveBTest,
                         ::testing::Values(CurvePoint{0.0f, 0.0f}, CurvePoint{3.0f, 6480.0f},
                                           CurvePoint{-6.25f, -13500.0f}, CurvePoint{6.25f, 13500.0f},
                                           // just above 6.25 the upper half of the circle: a jump
                                           CurvePoint{0x1.900002p+2f, 0x1.ababeep+13f}, CurvePoint{12.5f, 14500.0f},
                                           CurvePoint{20.0f, 0x1.d2b456p+13f}, CurvePoint{31.25f, 15400.0f},
                                           CurvePoint{100.0f, 15468.75f}, CurvePoint{131.25f, 15500.0f},
                                           CurvePoint{231.25f, 15600.0f}, CurvePoint{1000.0f, 16368.75f}));

struct OperatingCase {
    int grade;
    float s;
    float H;  // bit-exact
    float M;  // bit-exact
};

void PrintTo(const OperatingCase& c, std::ostream* os)
{
    *os << "grade " << c.grade << " s=" << c.s;
}

class OperatingPointTest : public ::testing::TestWithParam<OperatingCase> {};

TEST_P(OperatingPointTest, MatchesSinglePrecisionReference)
{
    const OperatingCase& c = GetParam();
    const MaterialRecord r = Grade(c.grade);
    EXPECT_EQ(OperatingPointH(r, c.s), c.H) << "grade " << c.grade << ", s = " << c.s;
    EXPECT_EQ(OperatingPointM(r, c.s), c.M) << "grade " << c.grade << ", s = " << c.s;
}

INSTANTIATE_TEST_SUITE_P(Examples, OperatingPointTest,
                         ::testing::Values(
                             // ЮНД4, last segment (q2 = 5 >= 2): 1060000 / 2268
                             OperatingCase{0, 2.0f, 0x1.d35f44p+8f, 0x1.d35f44p+9f},
                             // ЮНД4 on the arc; the exact crossing is 299.798, the single-precision
                             // circle gives 299.79913
                             OperatingCase{0, 10.0f, 0x1.2bcc94p+8f, 0x1.76bfb8p+11f},
                             // ЮНД4, first segment: 440000 / 5680
                             OperatingCase{0, 60.0f, 0x1.35dbf2p+6f, 0x1.227e32p+12f},
                             // КС37: the integer quotient 7500/3456 = 2 sends s = 2 to the first
                             // segment's line continued past H4
                             OperatingCase{23, 2.0f, 0x1.d3b76ep+11f, 0x1.d3b76ep+12f},
                             OperatingCase{23, 1.5f, 0x1.306388p+12f, 0x1.c8954cp+12f},
                             // 6БИ240, q4 = q2 = 0: always the first segment
                             OperatingCase{36, 1.5f, 0x1.17f786p+10f, 0x1.a3f348p+10f}));

INSTANTIATE_TEST_SUITE_P(Unlisted, OperatingPointTest,
                         ::testing::Values(OperatingCase{3, 7.0f, 0x1.1159dp+9f, 0x1.de5d2cp+11f},
                                           OperatingCase{15, 12.25f, 0x1.87e57cp+9f, 0x1.2c0bb2p+13f},
                                           OperatingCase{24, 1.75f, 0x1.1968eap+12f, 0x1.ec779ap+12f},
                                           OperatingCase{40, 4.5f, 0x1.fea368p+8f, 0x1.1f3beap+11f},
                                           OperatingCase{57, 1.2f, 0x1.c3eaap+10f, 0x1.0f266p+11f},
                                           OperatingCase{62, 2.5f, 0x1.7fb70cp+10f, 0x1.dfa4dp+11f},
                                           OperatingCase{20, 9.0f, 0x1.0180fp+10f, 0x1.21b10ep+13f}));

// Slopes at which the integer quotients choose the arc but the load line
// passes beside its circle: the working point falls back to the straight
// segment the line meets.
INSTANTIATE_TEST_SUITE_P(LineMissesTheArc, OperatingPointTest,
                         ::testing::Values(OperatingCase{49, 1.5f, 0x1.bcf812p+10f, 0x1.4dba0ep+11f},  // 25БА150
                                           OperatingCase{49, 1.2f, 0x1.c1fcf2p+10f, 0x1.0dfe2cp+11f},  // 25БА150
                                           OperatingCase{5, 23.1f, 0x1.ab5278p+8f, 0x1.347922p+13f},   // ЮН13ДК24С
                                           OperatingCase{10, 23.2f, 0x1.108ac8p+9f, 0x1.8b2fa2p+13f}));  // ЮН13ДК25А

// The chosen piece's line may be met beyond the piece itself (КС37 at s = 2,
// ferrites with M4/H4 = 1 at s = 1), but the working point is always a finite,
// non-negative field.
TEST(OperatingPointTest, EveryGradeHasAFiniteWorkingPoint)
{
    MaterialCatalogue catalogue;
    catalogue.LoadBuiltinMaterials();
    for (int i = 0; i < catalogue.size(); ++i) {
        const MaterialRecord& r = catalogue.records()[i];
        for (float s = 1.0f; s < 80.0f; s = s < 2.0f ? s + 0.005f : s + 0.03125f) {
            const OperatingPoint p = FindOperatingPoint(r, s);
            ASSERT_TRUE(p.found);
            ASSERT_TRUE(std::isfinite(p.H) && std::isfinite(p.M)) << catalogue.names()[i] << " at s = " << s;
            ASSERT_GE(p.H, 0.0f) << catalogue.names()[i] << " at s = " << s;
        }
    }
}

TEST(OperatingPointTest, MissedArcFallsOnTheSegmentThatTheLineMeets)
{
    // 25БА150 at s = 1.5: the line meets the last segment at H in [H2, Hc].
    const MaterialRecord r = Grade(49);
    const OperatingPoint p = FindOperatingPoint(r, 1.5f);
    EXPECT_GE(p.H, static_cast<float>(r.H2));
    EXPECT_LE(p.H, static_cast<float>(r.Hc));
    // On the last segment's line: M = M2 * (Hc - H) / (Hc - H2).
    const double onLine = r.M2 * (r.Hc - static_cast<double>(p.H)) / (r.Hc - r.H2);
    EXPECT_NEAR(p.M, onLine, 1e-3 * r.M2);
}

TEST(OperatingPointTest, NotANumberSlopeHasNoWorkingPoint)
{
    const OperatingPoint p = FindOperatingPoint(kYund4, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(p.found);
    EXPECT_TRUE(std::isnan(p.H));
}

// A calculation's working point: only a load line of positive finite slope
// has one. tan(atan(1/N)) for N = 0 is tan(1.5707964) = -2.29e7.
TEST(WorkingPointTest, LoadLinesOutsideTheSecondQuadrantHaveNone)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (const float s :
         {std::tan(std::atan(1.0f / 0.0f)), -1.0f, -0.0f, 0.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(s);
        for (const MaterialRecord& r : {kYund4, Grade(5), Grade(21), Grade(48)}) {
            const OperatingPoint p = FindWorkingPoint(r, s);
            EXPECT_FALSE(p.found);
            EXPECT_TRUE(std::isnan(p.H) && std::isnan(p.M));
        }
    }
    EXPECT_LT(std::tan(std::atan(1.0f / 0.0f)), -2e7f);
}

// Points the curve model reaches by its own choice of piece stay: КС37 at
// s = 2 on its first segment's line continued past H4, 24БА210 at s = 1.01
// on its first segment's line continued past Hc.
TEST(WorkingPointTest, IsTheOperatingPointOfEveryPositiveSlope)
{
    const MaterialRecord ks37 = Grade(23);
    const MaterialRecord ba210 = Grade(48);
    EXPECT_NEAR(FindWorkingPoint(ks37, 2.0f).H, 3741.732f, 1e-3f);
    EXPECT_GT(FindWorkingPoint(ba210, 1.01f).H, static_cast<float>(ba210.Hc));
    for (int grade = 0; grade < MaterialCatalogue::kCount; ++grade) {
        const MaterialRecord r = Grade(grade);
        for (const float s : {1e-6f, 0.3f, 1.0f, 1.01f, 2.0f, 10.0f, 60.0f, 1.6e7f}) {
            const OperatingPoint w = FindWorkingPoint(r, s);
            const OperatingPoint o = FindOperatingPoint(r, s);
            ASSERT_TRUE(w.found) << "grade " << grade << ", s " << s;
            EXPECT_EQ(w.H, o.H);
            EXPECT_EQ(w.M, o.M);
        }
    }
}

}  // namespace
}  // namespace korvex
